#include "game/weapons/screens/recommended/recommended_upgrades_view_controller.h"

#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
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

/// One showing of the offer. Every answer and button is tied to it, and so ends with it. The popups and the reward
/// player are taken from the presenter when they are needed, and the analytics' opening carries the values that
/// their first call would otherwise store.
class OfferPresentation : public Tracked {
public:
    OfferPresentation(RecommendedUpgradesView& view, IMissionStarter& missions, WeaponData& weapon)
        : _view(&view), _missions(&missions), _offer(std::make_shared<RecommendedUpgradesController>(weapon)) {
        view.OnPressedUpgrade.Subscribe(this, &OfferPresentation::OnUpgrade);
        view.OnPressedBuyWeapon.Subscribe(this, &OfferPresentation::OnBuy);
        view.OnPressedEquip.Subscribe(this, &OfferPresentation::OnEquip);
        view.OnPressedStartMission.Subscribe(this, &OfferPresentation::StartMission);
        view.OnPressedCancel.Subscribe(this, &OfferPresentation::OnCancel);
        view.IsSynced = [offer = std::weak_ptr(_offer)] {
            const auto shown = offer.lock();
            return shown && shown->IsSynced();
        };
        _offer->WeaponBought.Subscribe(this, &OfferPresentation::OnWeaponBought);
        _offer->MetagameError.Subscribe(this, &OfferPresentation::ShowError);
        App::MetagameStatus().Connected.Subscribe(this, &OfferPresentation::AskPrice);
        // The weapons show at once, their prices once the server has answered.
        _userCurrentWeapon = App::User().SelectedWeapon();
        view.SetWeapons(*_userCurrentWeapon, weapon);
        view.SetData(BuildData());
        view.HidePrices();
        AskPrice();
    }

private:
    static RecommendedUpgradesAnalytics& Reports() { return Analytics::RecommendedUpgradesAnalytics(); }
    WeaponData& Weapon() const { return _offer->RecommendedWeapon(); }
    ui::PopupFactory& Popups() const { return PresenterOf(*_view).PopupFactory(); }

    void AskPrice() {
        if (!_offer->IsSynced()) _offer->GetUpgradedWeaponCost(Guard(this, &OfferPresentation::SetDataCallback));
    }

    void SetDataCallback() {
        _weaponCost = _offer->Cost();
        if (App::User().SelectedWeapon() != _userCurrentWeapon) {
            _userCurrentWeapon = App::User().SelectedWeapon();
            _view->SetWeapons(*_userCurrentWeapon, Weapon());
        }
        _view->SetData(BuildData());
        const campaign::LevelData& level = *App::SelectedLevel();
        Reports().Opened({Weapon().Owned(), Weapon().UniqueId(), _weaponCost.weaponFullCost, _weaponCost.weaponDiscount,
                          level.Region() ? level.Region()->Tier() : 0, Analytics::GetLevelCode(level)},
                         App::User().HardCurrency());
    }

    static RecommendedWeaponUpgradeData WeaponUpgradeData(const WeaponData& weapon, const Params& attributes) {
        return {.weaponName = weapon.Title(),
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
        Params maxed = Weapon().MaxedParams();
        maxed.SetSilenced(Weapon().UpgradedParams().Silenced());
        data.upgradedWeapon = WeaponUpgradeData(Weapon(), maxed);
        data.upgradedWeapon.costData = {
            .weaponFullCost = store::UiHardCurrencyMultiplier::GetDisplayValue(_weaponCost.weaponFullCost),
            .weaponDiscountedCost = store::UiHardCurrencyMultiplier::GetDisplayValue(_weaponCost.weaponDiscountedCost),
            .weaponDiscount = _weaponCost.weaponDiscount};
        data.missionRequirements = {.recommendedParameters = level.WeaponRequirements(),
                                    .allowedCategories = level.AllowedWeaponCategories(),
                                    .shouldShowMaxTier = App::BlockUseWeaponTiers() && level.IsProgressLevel(),
                                    .maxTier = PlayersTier()};
        return data;
    }

    void ShowError() {
        Popups().GetPreloaded<menus::DialogPopup>()->SetInfo("ErrorConnectionTitle", "ErrorConnectionText").Show();
    }

    void OnBuy() {
        if (!App::MetagameStatus().IsConnected() || !_offer->IsSynced()) {
            ShowError();
            return;
        }
        const int balance = App::User().HardCurrency();
        Reports().PressedBuyWeapon(balance);
        if (_offer->IsWeaponPremiumOnly() && !App::SinglePlayerSubscriptionInteractor().IsSubscriber()) {
            if (const auto popup = Popups().GetPreloaded<subscriptions::SubscriptionPopup>()) popup->Show();
        } else if (_offer->HasEnoughGemsToPurchase(balance)) {
            Confirm();
        } else {
            // The price itself, not what is missing of it: the store's flow takes the balance off by itself, and
            // would otherwise ask for too little, or for nothing.
            App::Store().ShowNotEnoughCurrency(
                {store::Currency::Hard, _offer->GetCost(), {}, Guard(this, &OfferPresentation::Confirm)});
        }
    }

    void Confirm() {
        Popups().GetPreloaded<store::BuyConfirmation>()->Show(_offer->GetWeaponBuyable(), 1, store::BuyOptions::Hard,
                                                              Guard(this, &OfferPresentation::OnConfirmation));
    }

    void OnConfirmation(bool confirmed) {
        if (!confirmed) return;
        Reports().WeaponBought(App::User().HardCurrency());
        _offer->BuyUpgradedWeapon();
    }

    void OnWeaponBought(store::BuyResult result) {
        if (result != store::BuyResult::Succeeded) return;
        economy::CollectRewardsPopupPlayer& rewards = economy::CollectRewardsPopupPlayer::Of(Popups());
        rewards.WillDismiss().Subscribe(this, &OfferPresentation::OnWeaponCollected);
        rewards.CollectWeaponReward({Weapon().UniqueId()}, false).Play("");
    }

    void OnWeaponCollected() {
        economy::CollectRewardsPopupPlayer::Of(Popups()).WillDismiss().Unsubscribe(
            this, &OfferPresentation::OnWeaponCollected);
        if (_offer->HasEquippedRecommendedWeapon()) {
            StartMission();
            return;
        }
        OpenArsenal(PresenterOf(*_view), Weapon());
        _view->Dismiss();
    }

    void OnEquip() {
        if (!App::User().CanSelectWeapon(&Weapon())) return;
        App::User().SetSelectedWeapon(&Weapon());
        StartMission();
        Reports().PressedEquipWeapon();
    }

    void StartMission(bool forceStart = false) {
        if (forceStart) Reports().PressedStartAnyway();
        _missions->CheckStartMission();
        _view->Dismiss();
    }

    void OnUpgrade() {
        Reports().PressedUpgradeWeapon();
        PresenterOf(*_view).PresentScreenViewController(menus::MenusScreen::Upgrades);
        _view->Dismiss();
    }

    void OnCancel() {
        Reports().PressedCancelButton(App::User().HardCurrency());
        _view->Dismiss();
    }

    Ref<RecommendedUpgradesView> _view;
    Ref<IMissionStarter> _missions;
    std::shared_ptr<RecommendedUpgradesController> _offer;
    Ref<WeaponData> _userCurrentWeapon;
    /// As it was when the answer came.
    RecommendedUpgradeCost _weaponCost;
};

/// Starts a presentation of the offer each time it is shown, and ends that however the popup closes.
class RecommendedUpgradeWeaponViewController final : public RecommendedUpgradesViewController {
public:
    RecommendedUpgradeWeaponViewController(RecommendedUpgradesView& view, IMissionStarter& missions)
        : RecommendedUpgradesViewController(&view), _missions(&missions) {
        view.WillDismiss.Subscribe(this, &RecommendedUpgradeWeaponViewController::OnDismiss);
    }

    void OnPresent() override {
        _presentation = std::make_unique<OfferPresentation>(*View().As<RecommendedUpgradesView>(), *_missions,
                                                            *RecommendedWeaponPolicy::Choose());
    }

    // Not destroyed here, since it is usually the presentation itself that closes the popup.
    void OnDismiss() override {
        if (_presentation) _presentation->ExpireReferences();
    }

private:
    Ref<IMissionStarter> _missions;
    std::unique_ptr<OfferPresentation> _presentation;
};

}  // namespace

void RecommendedUpgradesViewController::Show() {
    OnPresent();
    View()->Show();
}

void RecommendedUpgradesViewController::Dismiss(bool) {
    if (View()) View()->Dismiss();
}

std::shared_ptr<RecommendedUpgradesViewController> RecommendedUpgradesFactory::CreateRecommendedUpgradesViewController(
    IMissionStarter& missions, ui::ScreenViewPresenter& presenter) {
    ui::PopupFactory& popups = presenter.PopupFactory();
    if (RecommendedWeaponPolicy::IsNewPopupAllowed() && RecommendedWeaponPolicy::ShouldShowNewPopup()) {
        return std::make_shared<RecommendedUpgradeWeaponViewController>(*popups.GetPreloaded<RecommendedUpgradesView>(),
                                                                        missions);
    }
    const Ref<WeaponInfoRecommendedPopup> popup = popups.GetPreloaded<WeaponInfoRecommendedPopup>();
    popup->SetMissions(&missions);
    return std::make_shared<RecommendedUpgradesViewController>(popup);
}

}  // namespace karvex::weapons
