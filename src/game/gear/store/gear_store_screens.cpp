/*
 * Builds the two gear store screens out of windows and links them to the pages they lead to. Both
 * constructors add the figure's viewer, the vault card, the mini cards and a PVP top bar, and hand
 * callbacks to their main window. The way to another page runs through the view presenter carried
 * in the input. Each screen selects the PVP currency when presented and the default one when
 * dismissed, so the two calls must stay paired.
 */
#include "game/gear/store/gear_store_screens.h"

#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/currency/currency_service.h"
#include "game/gear/playerinfo/gear_player_info.h"
#include "game/gear/store/gear_store_equip.h"
#include "game/gear/store/gear_store_main.h"
#include "game/gear/store/gear_store_viewer.h"
#include "game/offers/vault/dezives_vault_mini_card.h"

namespace karvex::gear {

using menus::MenusScreen;

void PresentPowerScorePage(const ui::ScreenViewControllerInput& input) {
    input.ViewPresenter->PresentScreenViewController(MenusScreen::PowerScoreLeaderboardPageView);
}

GearStoreMainScreenViewController::GearStoreMainScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::GearStoreMain, input), _main(AddWindow<GearStoreMain>()) {
    AddWindow<GearStoreViewer>();
    AddWindow<offers::DezivesVaultMiniCard>();
    AddMiniCards(menus::MiniCardPosition::TopMid, false);
    const Ref<GearPlayerInfoView> panel = AddWindow<GearPlayerInfoView>();
    AddViewController(std::make_shared<GearPlayerInfoViewController>(input, panel, SourceScreen::GearsStore));
    AddTopBar(app::GameMode::PVP);
    // The callbacks run long after the constructor has returned, so they hold copies of the input;
    // a captured reference would dangle.
    _main->Init([input] { input.ViewPresenter->PresentScreenViewController(MenusScreen::GearStorePatterns); },
                [input] { PresentPowerScorePage(input); });
}

namespace {

// The gear stores show the arena's currency in the top bar while they are up.
void SelectPvpCurrency() {
    app::App::ServicesProvider().GetCurrencyService().SelectCurrency(economy::CurrenciesConstants::PvpCurrencyCoinName);
}

void SelectDefaultCurrency() {
    // A screen can be dismissed while the application is being torn down, when there is no service
    // left to ask.
    if (app::App::IsValid()) app::App::ServicesProvider().GetCurrencyService().SelectDefaultCurrency();
}

}  // namespace

void GearStoreMainScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    SelectPvpCurrency();
}

void GearStoreMainScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    SelectDefaultCurrency();
}

// The main window is told to schedule the slot rather than open it at once, so this may be called
// before the screen is up.
void GearStoreMainScreenViewController::ShowGearSlot(GearSlot slot, const Ref<GearData>& data) {
    _main->ScheduleShowSlot(slot, data);
}

GearStoreEquipScreenViewController::GearStoreEquipScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::GearStoreEquip, input) {
    const Ref<GearStoreEquipScreen> equip = AddWindow<GearStoreEquipScreen>();
    AddWindow<GearStoreViewer>();
    AddWindow<offers::DezivesVaultMiniCard>();
    AddMiniCards(menus::MiniCardPosition::TopMid, false);
    AddTopBar(app::GameMode::PVP);
    equip->onPowerScorePressed = [input] { PresentPowerScorePage(input); };
}

// This screen switches the currency in the mini-card hooks, where the main one uses OnPresent and
// OnDismiss.
void GearStoreEquipScreenViewController::OnPresentBeforeMiniCards() {
    SelectPvpCurrency();
}

void GearStoreEquipScreenViewController::OnDismissAfterMiniCards() {
    SelectDefaultCurrency();
}

}  // namespace karvex::gear
