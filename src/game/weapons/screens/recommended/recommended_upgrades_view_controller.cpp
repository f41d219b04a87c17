#include "game/weapons/screens/recommended/recommended_upgrades_view_controller.h"

#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/views/download_util.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/store.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/menu_links.h"
#include "game/weapons/screens/recommended/recommended_upgrades_analytics.h"
#include "game/weapons/screens/recommended/recommended_upgrades_view.h"

namespace karvex::weapons {
namespace {

using analytics::Analytics;

/// The offer of a fully upgraded weapon. Each presentation has a controller of the offer of its own, and the answers
/// that come for one are tied to that controller, so that none reaches the next presentation.
class RecommendedUpgradeWeaponViewController final : public RecommendedUpgradesViewController {
public:
    RecommendedUpgradeWeaponViewController(ui::ScreenViewPresenter& viewPresenter, IMissionStarter& missionsView,
                                           ui::PopupFactory& popupFactory)
        : RecommendedUpgradesViewController(popupFactory.GetPreloaded<RecommendedUpgradesView>()),
          _viewPresenter(&viewPresenter),
          _missionsView(&missionsView),
          _subscriptionPopup(popupFactory.GetPreloaded<subscriptions::SubscriptionPopup>()),
          _collectRewards(&economy::CollectRewardsPopupPlayer::Of(popupFactory)),
          _buyConfirmation(popupFactory.GetPreloaded<store::BuyConfirmation>()),
          _dialogPopup(popupFactory.GetPreloaded<menus::DialogPopup>()),
          _analytics(&Analytics::RecommendedUpgradesAnalytics()) {
        // The popup may also be closed by something other than its buttons; the presentation ends with it all the
        // same.
        TheView().WillDismiss.Subscribe(this, &RecommendedUpgradeWeaponViewController::EndPresentation);
    }

    void OnPresent() override {
        RecommendedUpgradesViewController::OnPresent();
        _controller = std::make_shared<RecommendedUpgradesController>();
        RecommendedUpgradesView& view = TheView();
        view.OnPressedUpgrade.Subscribe(this, &RecommendedUpgradeWeaponViewController::OnUpgradeClick);
        view.OnPressedBuyWeapon.Subscribe(this, &RecommendedUpgradeWeaponViewController::BuyWeapon);
        view.OnPressedEquip.Subscribe(this, &RecommendedUpgradeWeaponViewController::OnPressedEquip);
        view.OnPressedStartMission.Subscribe(this, &RecommendedUpgradeWeaponViewController::StartMission);
        view.OnPressedCancel.Subscribe(this, &RecommendedUpgradeWeaponViewController::OnPressedCancel);
        view.IsSynced = [offer = std::weak_ptr(_controller)] {
            const auto shown = offer.lock();
            return shown && shown->IsSynced();
        };
        _controller->WeaponBought.Subscribe(this, &RecommendedUpgradeWeaponViewController::OnWeaponBought);
        _controller->MetagameError.Subscribe(this, &RecommendedUpgradeWeaponViewController::ShowError);
        App::MetagameStatus().Connected.Subscribe(this, &RecommendedUpgradeWeaponViewController::OnReconnected);
        // Until the price comes, the popup shows this presentation's weapons without prices, not what the last one
        // left in it.
        _userCurrentWeapon = App::User().SelectedWeapon();
        _userUpgradedWeapon = _controller->RecommendedWeapon();
        PlaceDownloadWidgets();
        view.SetData(BuildData());
        view.HidePrices();
        _controller->GetUpgradedWeaponCost(
            Guard(_controller.get(), [this](WeaponData& upgradedWeapon, const RecommendedUpgradeCost& cost) {
                SetDataCallback(upgradedWeapon, cost);
            }));
    }

    /// The panel keeps this controller from mission to mission, and the campaign may since have moved past every
    /// rifle there is to offer: the mission then starts as the panel would start it without an offer.
    void Show() override {
        if (!RecommendedWeaponPolicy::Choose()) {
            _missionsView->CheckStartMission();
            return;
        }
        RecommendedUpgradesViewController::Show();
    }

    void Dismiss(bool /*destroyOnDismiss*/) override {
        EndPresentation();
        // A popup already on its way out (closed by something other than its buttons) is not dismissed again.
        if (TheView().IsShowing()) TheView().Dismiss();
        OnDismiss();
    }

private:
    RecommendedUpgradesView& TheView() const { return *View().As<RecommendedUpgradesView>(); }

    void EndPresentation() {
        RecommendedUpgradesView& view = TheView();
        view.OnPressedUpgrade.UnsubscribeAll(this);
        view.OnPressedBuyWeapon.UnsubscribeAll(this);
        view.OnPressedEquip.UnsubscribeAll(this);
        view.OnPressedStartMission.UnsubscribeAll(this);
        view.OnPressedCancel.UnsubscribeAll(this);
        view.IsSynced = nullptr;
        if (_controller) {
            _controller->WeaponBought.UnsubscribeAll(this);
            _controller->MetagameError.UnsubscribeAll(this);
        }
        if (App::IsValid()) App::MetagameStatus().Connected.UnsubscribeAll(this);
        _collectRewards->WillDismiss().UnsubscribeAll(this);
        DestroyDownloadWidgets();
        // Dropping the offer's controller drops the answers still on their way to it.
        _controller.reset();
    }

    void SetDataCallback(WeaponData& upgradedWeapon, const RecommendedUpgradeCost& cost) {
        _weaponCost = cost;
        const Ref<WeaponData> selected = App::User().SelectedWeapon();
        const bool weaponsChanged = selected != _userCurrentWeapon || _userUpgradedWeapon != &upgradedWeapon;
        _userCurrentWeapon = selected;
        _userUpgradedWeapon = &upgradedWeapon;
        // The presentation has placed the widgets for these weapons already: placed again, they would hide a picture
        // that has come in the meantime until its download answered once more. Only other weapons get new ones.
        if (weaponsChanged) PlaceDownloadWidgets();
        TheView().SetData(BuildData());
        TheView().Show();
        const campaign::LevelData& level = *App::SelectedLevel();
        // A level outside the campaign's regions reports the tier 0.
        _analytics->Init(_userUpgradedWeapon->Owned(), _userUpgradedWeapon->UniqueId(), _weaponCost.weaponFullCost,
                         _weaponCost.weaponDiscount, level.Region() ? level.Region()->Tier() : 0,
                         Analytics::GetLevelCode(level));
        _analytics->Opened(App::User().HardCurrency());
    }

    static RecommendedWeaponUpgradeData WeaponUpgradeData(const WeaponData& weapon, const Params& attributes) {
        return {.image = weapon.Thumbnail(),
                .weaponName = weapon.Title(),
                .premiumOnly = weapon.IsSubscriberOnly(),
                .owned = weapon.Owned(),
                // Its lowest tier: a tier text such as "2-3", read whole as one number, would be 0 and pass any
                // city's tier row.
                .tier = weapon.MinTier(),
                .weaponCategory = weapon.WeaponCategory(),
                .weaponAttributes = attributes,
                .costData = {}};
    }

    RecommendedUpgradesData BuildData() const {
        const campaign::LevelData& level = *App::SelectedLevel();
        RecommendedUpgradesData data;
        data.currentWeapon = WeaponUpgradeData(*_userCurrentWeapon, _userCurrentWeapon->UpgradedParams());
        // What the purchase brings: the campaign's upgrades and no silencer that the player has not fitted.
        Params maxed = _userUpgradedWeapon->MaxedParams();
        maxed.SetSilenced(_userUpgradedWeapon->UpgradedParams().Silenced());
        data.upgradedWeapon = WeaponUpgradeData(*_userUpgradedWeapon, maxed);
        data.upgradedWeapon.costData = {
            .weaponFullCost = App::UiHardCurrencyMultiplier().GetDisplayValue(_weaponCost.weaponFullCost),
            .weaponDiscountedCost = App::UiHardCurrencyMultiplier().GetDisplayValue(_weaponCost.weaponDiscountedCost),
            .weaponDiscount = _weaponCost.weaponDiscount};
        data.missionRequirements = {.recommendedParameters = level.WeaponRequirements(),
                                    .allowedCategories = level.AllowedWeaponCategories(),
                                    .shouldShowMaxTier = App::BlockUseWeaponTiers() && level.IsProgressLevel(),
                                    .maxTier = PlayersTier()};
        return data;
    }

    /// Over each picture until its weapon's textures are on the device.
    void PlaceDownloadWidgets() {
        DestroyDownloadWidgets();
        PlaceDownloadWidget(false, *_userCurrentWeapon, "recommendedupgradecurrweapon");
        PlaceDownloadWidget(true, *_userUpgradedWeapon, "recommendedupgradeweapon");
    }

    void PlaceDownloadWidget(bool upgraded, WeaponData& weapon, std::string_view featureName) {
        auto download = std::make_unique<bundles::BundleDownloadUtilViewController>();
        download->Init(
            TheView().PlaceDownloadWidget(upgraded),
            App::BundleDownloaderFactory().CreateWeaponTextureDownloader(weapon),
            [this, upgraded, shown = Ref<WeaponData>(&weapon)] {
                // The picture may come after the inventory that held the weapon was replaced (another profile).
                if (!shown) return;
                upgraded ? TheView().SetUpgradedWeaponImage(shown->Thumbnail())
                         : TheView().SetCurrentWeaponImage(shown->Thumbnail());
            },
            {}, featureName);
        _downloads.push_back(std::move(download));
    }

    void DestroyDownloadWidgets() {
        for (const auto& download : _downloads) download->Dispose();
        _downloads.clear();
        for (const auto& widget : TheView().GetComponentsInChildren<bundles::BundleDownloadUtilView>(true))
            Destroy(widget->GetSceneObject());
    }

    void ShowError() { _dialogPopup->SetInfo("ErrorConnectionTitle", "ErrorConnectionText").Show(); }

    void OnReconnected() {
        if (_controller && !_controller->IsSynced()) {
            _controller->GetUpgradedWeaponCost(
                Guard(_controller.get(), [this](WeaponData& upgradedWeapon, const RecommendedUpgradeCost& cost) {
                    SetDataCallback(upgradedWeapon, cost);
                }));
        }
    }

    void BuyWeapon() {
        if (!App::MetagameStatus().IsConnected() || !_controller->IsSynced()) {
            ShowError();
            return;
        }
        const int balance = App::User().HardCurrency();
        _analytics->PressedBuyWeapon(balance);
        if (_controller->IsWeaponPremiumOnly() && !App::SinglePlayerSubscriptionInteractor().IsSubscriber()) {
            // Preloaded popups are those the scene placed: a menus scene without the subscription popup has no offer
            // to make, and the press stays logged all the same.
            if (_subscriptionPopup) _subscriptionPopup->Show();
        } else if (_controller->HasEnoughGemsToPurchase(balance)) {
            ShowPurchaseConfirmation();
        } else {
            // The price itself, not what is missing of it: the store's flow takes the balance off by itself, and
            // would otherwise ask for too little, or for nothing.
            App::Store().ShowNotEnoughCurrency(
                {store::Currency::Hard, _controller->GetCost(), {}, Guard(_controller.get(), [this] {
                     ShowPurchaseConfirmation();
                 })});
        }
    }

    void ShowPurchaseConfirmation() {
        _buyConfirmation->Show(_controller->GetWeaponBuyable(), 1, store::BuyOptions::Hard,
                               Guard(_controller.get(), [this](bool confirmed) { OnConfirmation(confirmed); }));
    }

    void OnConfirmation(bool confirmed) {
        if (!confirmed) return;
        _analytics->WeaponBought(App::User().HardCurrency());
        _controller->BuyUpgradedWeapon();
    }

    void OnWeaponBought(store::BuyResult result) {
        if (result != store::BuyResult::Succeeded) return;
        _collectRewards->WillDismiss().Subscribe(this, &RecommendedUpgradeWeaponViewController::OnWeaponCollected);
        _collectRewards->CollectWeaponReward({_userUpgradedWeapon->UniqueId()}, false).Play("");
    }

    void OnWeaponCollected() {
        _collectRewards->WillDismiss().Unsubscribe(this, &RecommendedUpgradeWeaponViewController::OnWeaponCollected);
        if (_controller->HasEquippedRecommendedWeapon()) {
            StartMission();
            return;
        }
        const Ref<WeaponData> bought = _userUpgradedWeapon;
        OpenArsenal(*_viewPresenter, *bought);
        Dismiss(false);
    }

    void OnPressedEquip() {
        if (!App::User().CanSelectWeapon(_userUpgradedWeapon.Get())) return;
        // The start lets go of this controller (below); the press is logged after it all the same.
        const std::shared_ptr<ui::ViewController> kept = weak_from_this().lock();
        App::User().SetSelectedWeapon(_userUpgradedWeapon.Get());
        StartMission();
        _analytics->PressedEquipWeapon();
    }

    void StartMission(bool forceStart = false) {
        // Starting the mission dismisses the panel's weapon popups, and the panel drops this controller with them: it
        // is kept until its own dismissal after the start has run.
        const std::shared_ptr<ui::ViewController> kept = weak_from_this().lock();
        if (forceStart) _analytics->PressedStartAnyway();
        // Through the panel's check rather than its plain start: a screen that has taken the start over (the
        // tournament, which shows this popup on its way to its own start) starts its own mission, which the plain
        // start would load without that screen's own steps.
        _missionsView->CheckStartMission();
        Dismiss(false);
    }

    void OnUpgradeClick() {
        _analytics->PressedUpgradeWeapon();
        _viewPresenter->PresentScreenViewController(menus::MenusScreen::Upgrades);
        Dismiss(false);
    }

    void OnPressedCancel() {
        _analytics->PressedCancelButton(App::User().HardCurrency());
        Dismiss(false);
    }

    /// Made anew on every presentation.
    std::shared_ptr<RecommendedUpgradesController> _controller;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<IMissionStarter> _missionsView;
    Ref<subscriptions::SubscriptionPopup> _subscriptionPopup;
    Ref<economy::CollectRewardsPopupPlayer> _collectRewards;
    Ref<store::BuyConfirmation> _buyConfirmation;
    Ref<menus::DialogPopup> _dialogPopup;
    /// As they were when the price came.
    Ref<WeaponData> _userCurrentWeapon;
    Ref<WeaponData> _userUpgradedWeapon;
    RecommendedUpgradesAnalytics* _analytics;
    RecommendedUpgradeCost _weaponCost;
    std::vector<std::unique_ptr<bundles::BundleDownloadUtilViewController>> _downloads;
};

}  // namespace

void RecommendedUpgradesViewController::Show() {
    OnPresent();
    View()->Show();
}

WeaponInfoRecommendedViewController::WeaponInfoRecommendedViewController(ui::PopupFactory& popupFactory)
    : RecommendedUpgradesViewController(popupFactory.GetPreloaded<WeaponInfoRecommendedPopup>()) {}

void WeaponInfoRecommendedViewController::Dismiss(bool /*destroyOnDismiss*/) {
    // The popup goes with the menus scene, which may unload before the panel that keeps this controller.
    if (View()) View()->Dismiss();
}

bool RecommendedUpgradesFactory::IsNewPopupAllowed() {
    const RecommendedUpgradesConfig& config = RecommendedUpgradesConfig::Get();
    const campaign::RegionData& top = *App::User().Regions().Top();
    if (!config.Enabled) return false;
    if (top.Number() > config.MinRegion) return true;
    if (top.Number() != config.MinRegion) return false;
    // A region with no normal mission unlocked yet has none that could reach the threshold.
    const Ref<campaign::LevelData> topLevel = top.NormalLevels().Top();
    return topLevel && topLevel->Number() >= config.MinPrimaryMission;
}

std::shared_ptr<RecommendedUpgradesViewController> RecommendedUpgradesFactory::CreateRecommendedUpgradesViewController(
    ui::PopupFactory& popupFactory, IMissionStarter& missions, ui::ScreenViewPresenter& viewPresenter) {
    if (IsNewPopupAllowed() && RecommendedWeaponPolicy::ShouldShowNewPopup())
        return std::make_shared<RecommendedUpgradeWeaponViewController>(viewPresenter, missions, popupFactory);
    auto older = std::make_shared<WeaponInfoRecommendedViewController>(popupFactory);
    // The older popup starts the mission from its own buttons, and this may be its first showing: the panel would
    // otherwise give it itself only when it first shows the popup for a missing requirement.
    older->View().As<WeaponInfoRecommendedPopup>()->SetMissions(&missions);
    return older;
}

}  // namespace karvex::weapons
