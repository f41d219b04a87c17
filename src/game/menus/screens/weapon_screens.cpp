#include "game/menus/screens/weapon_screens.h"
#include "game/challenges/upgrademania/upgrademania_config.h"

#include <algorithm>

#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/economy/dailyprize/progressive_daily_prize.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/liveevents/model/events_hub_config.h"
#include "game/menus/screens/hub.h"
#include "game/offers/ingame/weapon_in_game_offer.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/one_time_offer.h"
#include "game/offers/piggybank/new_piggy_bank_mini_card.h"
#include "game/offers/popups/one_time_offer_menu_popup.h"
#include "game/offers/vault/dezives_vault_mini_card.h"
#include "game/profile/profile.h"
#include "game/store/items/temporary_item_data.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/arsenal_categories.h"
#include "game/weapons/screens/info/weapon_info.h"
#include "game/weapons/screens/info/weapon_params_info_input.h"
#include "game/weapons/screens/rifle_view_window.h"
#include "game/weapons/screens/upgrades.h"
#include "game/weapons/screens/weapon_download_status.h"

namespace karvex::menus {

using weapons::RifleViewWindow;
using weapons::WeaponData;
using weapons::WeaponDownloadStatusWindow;
using weapons::WeaponInfo;

HubScreenViewController::HubScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::Hub, input) {
    const Ref<Hub> hub = AddWindow<Hub>();
    AddWindow<WeaponInfo>();
    AddWindow<RifleViewWindow>();
    AddWindow<WeaponDownloadStatusWindow>();
    AddWindow<offers::DezivesVaultMiniCard>();
    AddWindow<offers::NewPiggyBankMiniCard>();
    AddMiniCards(MiniCardPosition::Bottom, true);
    AddTopBar();
    const auto present = [presenter = input.ViewPresenter](MenusScreen screen) {
        return [presenter, screen] { presenter->PresentScreenViewController(screen); };
    };
    const auto packStore = [presenter = input.ViewPresenter] {
        analytics::PackStoreOpened(analytics::StoreOpenOption::HubPackageStoreButton);
        store::PresentPackStore(*presenter, store::Category::FixedOffers);
    };
    hub->Init(packStore, present(MenusScreen::GearStoreMain), present(MenusScreen::Upgrades),
              present(MenusScreen::ArsenalCategories), present(MenusScreen::Missions));
    // The daily prize's own variant for the hub: besides what every daily prize controller does, it asks again when
    // the player picks a first weapon, which a new player does from this screen's way to the arsenal.
    _progressiveDailyPrize =
        std::make_unique<economy::ProgressiveDailyPrizeHubViewController>(*input.PopupRepository());
}

HubScreenViewController::~HubScreenViewController() = default;

void HubScreenViewController::OnPresentBeforeMiniCards() {
    _progressiveDailyPrize->Fetch(true);
}

UpgradesScreenViewController::UpgradesScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::Upgrades, input), _upgrades(AddWindow<weapons::Upgrades>()) {
    AddWindow<RifleViewWindow>();
    AddWindow<WeaponDownloadStatusWindow>();
    _weaponInfo = AddWindow<WeaponInfo>();
    AddWindow<offers::DezivesVaultMiniCard>();
    AddMiniCards(MiniCardPosition::TopMid, false);
    AddTopBar();
    _upgrades->SetCallbacks([presenter = input.ViewPresenter] {
        presenter->PresentScreenViewController(MenusScreen::PowerScoreLeaderboardPageView);
    });
}

void UpgradesScreenViewController::OnPresent() {
    if (const Ref<WeaponData> target = TakeTargetWeapon()) {
        _upgrades->SetWeapon(target);
        _weaponInfo->SetInfoInput(std::make_shared<weapons::UpgradedParamsWeaponInfo>(target, false, ""));
    } else {
        _upgrades->SetWeapon(App::User().SelectedWeapon());
    }
    MenuScreenViewController::OnPresent();
    _weaponInfo->UpdateView();
}

Ref<WeaponData> UpgradesScreenViewController::TakeTargetWeapon() {
    const auto id = Args().find("id");
    const Ref<WeaponData> weapon =
        id == Args().end() ? nullptr : App::User().Inventory().FindUniqueId(id->second).As<WeaponData>();
    SetArgs({});
    return weapon;
}

ArsenalCategoriesScreenViewController::ArsenalCategoriesScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::ArsenalCategories, input),
      _categories(AddWindow<weapons::ArsenalCategories>()) {
    AddWindow<RifleViewWindow>();
    AddWindow<WeaponDownloadStatusWindow>();
    AddWindow<offers::DezivesVaultMiniCard>();
    AddMiniCards(MiniCardPosition::Top, false);
    AddTopBar();
    // What opens the arsenal presents its screen, as here, rather than being handed an arsenal window and screen when
    // the shell is set up: the arsenal's window is made on demand by its screen, so the scene holds none to hand out.
    const auto openArsenal = [presenter = input.ViewPresenter] {
        presenter->PresentScreenViewController(MenusScreen::Arsenal);
    };
    const challenges::UpgrademaniaConfig& mania = challenges::UpgrademaniaConfig::Get();
    _categories->Init(openArsenal, !mania.HideWeaponSalesInArsenal, !mania.HideFeaturedWeaponInTheArsenal);
}

void ArsenalCategoriesScreenViewController::SetWeaponBannerAsSource() {
    _categories->SetWeaponBannerAsSource();
}

ArsenalScreenViewController::ArsenalScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::Arsenal, input),
      _arsenalView(AddWindow<weapons::Arsenal>()),
      _topBarViewController(
          home::TopBarViewControllerFactory::GetMenuTopBarViewController(app::GameMode::Default, input)) {
    SetArsenalOffer();
    if (_shouldUseOneTimeOfferTopBar) {
        _topBarViewController = home::TopBarViewControllerFactory::GetMenuOneTimeOfferTopBarViewController(input);
        _topBarViewController->ToggleMoreCurrenciesButton(false);
        _moreCurrencyButtonToggled = true;
    }
    AddWindow<WeaponInfo>();
    AddWindow<RifleViewWindow>();
    AddWindow<WeaponDownloadStatusWindow>();
    AddWindow<offers::DezivesVaultMiniCard>();
    AddMiniCards(MiniCardPosition::Top, false);
    AddWindowViewController(_topBarViewController);
    _subscriptionPopup = input.PopupRepository()->GetPreloaded<subscriptions::SubscriptionPopup>();
}

Ref<WeaponData> ArsenalScreenViewController::OverrideArsenalOffer() {
    return App::Offers().OneTimeOffer().OverrideArsenalOffer;
}

void ArsenalScreenViewController::SetArsenalOffer() {
    offers::Offers& offers = App::Offers();
    if (const Ref<WeaponData> weapon = OverrideArsenalOffer()) {
        SelectWeapon(*weapon);
        offers.OneTimeOffer().OverrideArsenalOffer = nullptr;
        return;
    }
    offers::WeaponInGameOffer& inGame = offers.WeaponInGameOffer();
    if (const Ref<WeaponData> weapon = inGame.CurrentOffer()) {
        SelectWeapon(*weapon);
        inGame.ClearOffer();
        return;
    }
    const Ref<WeaponData> offered = offers.GetCurrentActiveOffer();
    if (!offered) return;
    _arsenalView->SetOffer(*offered);
    _shouldUseOneTimeOfferTopBar = true;
}

// The special flag goes first: a change of category redraws the list at once, and it must be drawn with the flag of
// the weapon's own list, not the one left from before.
void ArsenalScreenViewController::SelectWeapon(WeaponData& target) {
    _arsenalView->SetShowSpecial(target.IsSpecial());
    _arsenalView->SetSelectedCategory(target.WeaponCategory());
    _arsenalView->SetSelectedWeapon(&target);
}

bool ArsenalScreenViewController::HasBackButtonControl() const {
    return static_cast<bool>(_arsenalView->Offer());
}

// The arsenal window, which holds the offer, asks before it is given up: it logs the attempt, shows the quit dialog
// and, on its cancel, declines the offer and goes back. The controller hands over to it rather than keep a second copy
// of the question beside the window's, which would log each attempt twice. Without an offer on show, back goes on at
// once.
void ArsenalScreenViewController::OnGoBackClicked() {
    if (_arsenalView->CheckCanGoBack()) Input().ViewPresenter->DismissCurrentScreenViewController();
}

// The two-button dialog is not kept here: the quit question is the window's own, which takes the factory's preloaded
// one when it asks.
void ArsenalScreenViewController::OnPresent() {
    // The window is shared by every arsenal controller on the stack, so the one presented gives it its callbacks.
    const auto subscribe = Guard(this, [this] {
        // The popup is held weakly: one destroyed with its scene is not followed.
        if (_subscriptionPopup) _subscriptionPopup->ShowFromPremiumButton();
    });
    _arsenalView->SetCallbacks(Guard(this, &ArsenalScreenViewController::OnEquipClicked), subscribe,
                               Guard(this, [this] { Present(MenusScreen::PowerScoreLeaderboardPageView); }),
                               Guard(this, &ArsenalScreenViewController::OnUpgradePressed));
    _arsenalView->SetOnDestroy(Guard(this, [this] {
        if (App::IsValid()) App::User().Inventory().ItemAmountChanged.UnsubscribeAll(this);
    }));
    MenuScreenViewController::OnPresent();
    App::User().Inventory().ItemAmountChanged.Subscribe(this, &ArsenalScreenViewController::OnItemAmountChanged);
    // Opened on a one-time offer: the first time, a banner tells that its price holds only while the player stays.
    // This is the one place that shows the one-time offer's menu banner, which speaks of the offer on this screen.
    if (_arsenalView->Offer()) {
        if (offers::OneTimeOfferMenuPopup* banners = offers::OneTimeOfferMenuPopup::Instance()) {
            banners->Show(offers::OneTimeOfferMenuPopup::ArsenalOneTimeOfferBanner);
        }
    }
}

void ArsenalScreenViewController::OnDismissAfterMiniCards() {
    if (_arsenalView && _arsenalView->Offer()) _arsenalView->ClearOffer();
    if (_moreCurrencyButtonToggled) _topBarViewController->ToggleMoreCurrenciesButton(true);
    if (App::IsValid()) App::User().Inventory().ItemAmountChanged.UnsubscribeAll(this);
}

void ArsenalScreenViewController::Dismiss(bool destroyOnDismiss) {
    if (_arsenalView && Input().ViewPresenter) {
        const auto screens = Input().ViewPresenter->GetAllScreenViewControllers();
        if (std::ranges::count(screens, Type(), &ScreenViewController::Type) == 0) _arsenalView->ClearArsenal();
    }
    MenuScreenViewController::Dismiss(destroyOnDismiss);
}

void ArsenalScreenViewController::OnItemAmountChanged(core::ItemData& item, int /*oldAmount*/, int /*newAmount*/) {
    if (!dynamic_cast<WeaponData*>(&item) && !dynamic_cast<store::TemporaryItemData*>(&item)) return;
    const Ref<WeaponData> offer = _arsenalView->Offer();
    if (!offer) {
        _arsenalView->UpdateUI();
    } else if (offer->Amount() > 0 && offer->Discount() > 0) {
        analytics::Analytics::AcceptOffer(true);
        _arsenalView->ClearOffer();
        Input().ViewPresenter->DismissCurrentScreenViewController();
    }
}

void ArsenalScreenViewController::OnEquipClicked(WeaponData& weapon) {
    if (!App::User().CanSelectWeapon(&weapon)) return;
    App::User().SetSelectedWeapon(&weapon);
    if (_shouldGoBackAfterEquipping) Input().ViewPresenter->TriggerBackEvent();
}

// Through a view link, as the live events open screens: the upgrades' controller reads the weapon from its argument.
void ArsenalScreenViewController::OnUpgradePressed(WeaponData& weapon) {
    const liveevents::ViewDeepLink link{.id = std::string(EnumName(MenusScreen::Upgrades)),
                                        .args = OrderedMap<std::string, std::string>{{"id", weapon.UniqueId()}}};
    link.Process(*Input().ViewPresenter);
}

}  // namespace karvex::menus
