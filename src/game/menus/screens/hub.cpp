#include "game/menus/screens/hub.h"
#include "game/challenges/upgrademania/upgrademania_config.h"

#include <utility>

#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/clans/game_countries.h"
#include "game/clans/model/clan_records.h"
#include "game/clans/service/clans_interactor.h"
#include "game/gear/gear_manager.h"
#include "game/gear/gear_upgrade.h"
#include "game/offers/offers.h"
#include "game/offers/sale/weapon_sale.h"
#include "game/profile/profile.h"
#include "game/profilehub/nest/profile_player_info_view.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/store/popups/buy_thanks.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/info/weapon_info.h"
#include "game/weapons/screens/info/weapon_params_info_input.h"
#include "game/weapons/screens/menu_links.h"
#include "game/weapons/views/rifle_view.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::menus {

using weapons::RifleView;

KARVEX_COMPONENT(Hub);

void Hub::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_upgradesArrivedCurrentWeapon", _upgradesArrivedCurrentWeapon);
    fields.Required("_upgradesArrivedArsenal", _upgradesArrivedArsenal);
    fields.Required("_arsenalDiscount", _arsenalDiscount);
    fields("_arsenalBlowout", _arsenalBlowout);
    fields("_arsenalDiscountLabels", _arsenalDiscountLabels);
    fields("_discountText", _discountText);
    fields.Required("_packagesButton", _packagesButton);
    fields.Required("_gearStoreButton", _gearStoreButton);
    fields.Required("_upgradesButton", _upgradesButton);
    fields.Required("_arsenalButton", _arsenalButton);
    fields.Required("_missionsButton", _missionsButton);
    fields.Required("_btnGearStore", _btnGearStore);
    fields("_playerInfo", _playerInfo);
}

void Hub::Init(Action onPackagesButtonPressed, Action onGearStoreButtonPressed, Action onUpgradesButtonPressed,
               Action onArsenalButtonPressed, Action onMissionsButtonPressed) {
    _packagesButtonPressed = std::move(onPackagesButtonPressed);
    _gearStoreButtonPressed = std::move(onGearStoreButtonPressed);
    _upgradesButtonPressed = std::move(onUpgradesButtonPressed);
    _arsenalButtonPressed = std::move(onArsenalButtonPressed);
    _missionsButtonPressed = std::move(onMissionsButtonPressed);
}

void Hub::OnCreate() {
    WindowView::OnCreate();
    App::User().SelectedWeaponChanged.Subscribe(this, &Hub::ShowSelectedWeapon);
    App::User().Inventory().ItemUpgradeChanged.Subscribe(this, &Hub::OnItemUpgradeChanged);
    App::Store().OrderUpdated.Subscribe(this, &Hub::OnOrderUpdated);
    // The action is read at each press, so that the screen of the moment answers it.
    const auto wire = [this](Button& button, Action Hub::* action) {
        button.Clicked.Subscribe(this, [this, action] {
            if (this->*action) (this->*action)();
        });
    };
    wire(*_packagesButton, &Hub::_packagesButtonPressed);
    wire(*_gearStoreButton, &Hub::_gearStoreButtonPressed);
    wire(*_upgradesButton, &Hub::_upgradesButtonPressed);
    wire(*_arsenalButton, &Hub::_arsenalButtonPressed);
    wire(*_missionsButton, &Hub::_missionsButtonPressed);
    if (_playerInfo) {
        _playerInfo->WeaponClick.Subscribe(this, [this](const Ref<weapons::WeaponData>&) {
            if (_arsenalButtonPressed) _arsenalButtonPressed();
        });
    }
    _logger = core::TagLogger{"hub"};
}

void Hub::OnDestroy() {
    // The application object goes last of all, when there may be no profile or store left to unsubscribe from.
    if (App::IsValid()) {
        App::User().SelectedWeaponChanged.Unsubscribe(this, &Hub::ShowSelectedWeapon);
        App::User().Inventory().ItemUpgradeChanged.Unsubscribe(this, &Hub::OnItemUpgradeChanged);
        App::Store().OrderUpdated.Unsubscribe(this, &Hub::OnOrderUpdated);
    }
    WindowView::OnDestroy();
}

void Hub::OnItemUpgradeChanged(core::ItemData& item, const std::string& /*part*/, int /*oldValue*/, int /*newValue*/) {
    if (&item == App::User().SelectedWeapon().Get()) ShowSelectedWeapon();
}

void Hub::OnEnable() {
    WindowView::OnEnable();
    RifleView::OfScene().ShowWeapon(App::User().SelectedWeapon());
    RifleView::OfScene().ResetView();
    // The buttons' row spaces the shown ones itself, as soon as one is shown or hidden.
    _btnGearStore->SetActive(ShouldShowGearStore());
    if (const auto model = RifleView::OfScene().StoreWeapon()) model->ResetParts();
    ShowSelectedWeaponInfo();
    ShowPlayerInfo();
    UpdateUI();
}

void Hub::ShowPlayerInfo() {
    if (!_playerInfo) return;
    const profile::Profile& user = App::User();
    const clans::ClanPlayerDataFull& squad = App::ClansInteractor().ClanPlayer();
    _playerInfo->SetInfo(user.PlayerName(), squad.HasMembershipInClan() ? squad.Clan().name : std::string(),
                         user.XPLevel(), pvp::MultiplayerManager::GetUserFlagByRegion());
    _playerInfo->SetWeapon(user.SelectedWeapon());
}

bool Hub::ShouldShowGearStore() {
    // With the PvP menu onboarding on, the gear store waits for the first match of the first best-of-3, which leads
    // to it; before the league progress is known it shows.
    pvp::IPvpInfoService& pvp = App::ServicesProvider().GetPvpInfoService();
    const pvp::IPvpConfigService& config = pvp.GetPvpConfigService();
    if (config.Enabled() && config.IsMenuOnboardingEnabled()) {
        const auto& progress = pvp.GetLeagueProgressDataFetcher().LeagueProgress();
        return !progress || progress->HasPastFirstMatchOfFirstBo3();
    }
    return App::GearManager().ShouldShow();
}

void Hub::OnApplicationPause(bool paused) {
    if (!paused) UpdateUI();
}

// An order that has only become ready is marked at the hub's next showing, or when the game comes back to the front.
void Hub::OnOrderUpdated(store::Order& order, bool delivered) {
    if (!delivered) return;
    if (const auto* upgrade = order.Item().As<gear::GearUpgrade>()) {
        _deliveredTitle = upgrade->Title();
        _shouldShowThanks = true;
    }
    UpdateUI();
}

// The information panel follows the rifle as well: it stands beside it on the hub, and would otherwise go on
// describing the weapon that was selected before.
void Hub::ShowSelectedWeapon() {
    if (!IsActiveAndEnabled()) return;
    RifleView::OfScene().ShowWeapon(App::User().SelectedWeapon(), true);
    ShowSelectedWeaponInfo();
    if (_playerInfo) _playerInfo->SetWeapon(App::User().SelectedWeapon());
}

void Hub::ShowSelectedWeaponInfo() {
    weapons::WeaponInfo& info = *weapons::PresenterOf(*this).WindowFactory().Get<weapons::WeaponInfo>();
    info.SetInfoInput(weapons::UpgradedParamsWeaponInfo::ForCurrentlySelectedWeapon());
    info.SetShowMissionRecommended(false);
}

// A hidden hub's badges are drawn afresh when it is next shown, and its thanks wait for that, so only a shown hub is
// updated here.
void Hub::UpdateUI() {
    if (!IsActiveAndEnabled()) return;
    UpdateArrivals();
    UpdateDiscount();
    ThankForDelivery();
}

void Hub::UpdateArrivals() {
    bool forSelected = false;
    bool forAnother = false;
    for (const store::Store::OrderPtr& order : App::Store().PendingOrders()) {
        const auto* part = order->Item().As<weapons::UpgradablePart>();
        if (!part || !order->IsReady()) continue;
        (part->Weapon() == App::User().SelectedWeapon() ? forSelected : forAnother) = true;
    }
    _upgradesArrivedCurrentWeapon->SetActive(forSelected);
    _upgradesArrivedArsenal->SetActive(forAnother);
}

void Hub::UpdateDiscount() {
    if (challenges::UpgrademaniaConfig::Get().HideWeaponSalesInArsenal) {
        _arsenalDiscount->SetActive(false);
        return;
    }
    const float discount = App::Offers().WeaponSale().GetBestDiscount();
    _arsenalDiscount->SetActive(discount > 0);
    if (_arsenalBlowout) _arsenalBlowout->SetActive(false);
    const std::string text = localization::Localization::Format(_discountText, discount);
    for (const Ref<Label>& label : _arsenalDiscountLabels) label->SetText(text);
}

void Hub::ThankForDelivery() {
    if (!ShouldShowThanks()) return;
    if (_deliveredTitle) {
        const auto thanks = weapons::PresenterOf(*this).PopupFactory().GetPreloaded<store::BuyThanks>();
        thanks->Show(*_deliveredTitle, {}, {}, "UpgradesArrivedLabel");
    }
    _deliveredTitle.reset();
    SetShouldShowThanks(false);
}

}  // namespace karvex::menus
