/*
 * Chooses the screen for PvP from the fetched configuration and controls what surrounds it: the
 * top bar, the selected currency and the windows. While the configuration is missing, the proxy
 * waits on its signal and then presents the same screen id again, by which time the factory picks
 * one of the two real screens. Presenting selects the PvP coins and dismissing restores the
 * default currency, so the two calls have to stay paired.
 */
#include "game/pvp/legacy/arena_screens.h"

#include "base/guard.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/clans/windows/clan_screen.h"
#include "game/economy/currency/currency_service.h"
#include "game/menus/menus_screen.h"
#include "game/menus/screens/empty_loading_window.h"
#include "game/pvp/hub/data/pvp_config_service.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/screens/pvp_arena_screen.h"
#include "game/pvp/legacy/arena_window.h"

namespace karvex::pvp {

namespace {

IPvpConfigService& ConfigService() {
    return App::ServicesProvider().GetPvpInfoService().GetPvpConfigService();
}

/// The PvP screens show the PvP coins in the top bar, the others the gold.
void SelectPvpCurrency() {
    App::ServicesProvider().GetCurrencyService().SelectCurrency(economy::CurrenciesConstants::PvpCurrencyCoinName);
}

// A dismissal can come while the app is shutting down, when there is no service provider left to
// ask, hence the check that selecting the PvP coins does without.
void SelectDefaultCurrency() {
    if (App::IsValid()) App::ServicesProvider().GetCurrencyService().SelectDefaultCurrency();
}

}  // namespace

std::shared_ptr<ui::ScreenViewController> PvpScreenViewControllerFactory::CreatePvpScreenViewController(
    const ui::ScreenViewControllerInput& input) {
    const IPvpConfigService& config = ConfigService();
    // Tested before the enabled flag, so a configuration that has not arrived never decides
    // between the hub and the older window.
    if (!config.IsFetched()) return std::make_shared<PvpArenaScreenProxyViewController>(input);
    if (config.Enabled()) return std::make_shared<PvpScreenViewController>(input);
    return std::make_shared<PvpArenaScreenViewController>(input);
}

PvpArenaScreenProxyViewController::PvpArenaScreenProxyViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::PvpArena, input),
      _emptyLoadingWindowLazy(input.WindowRepository()->GetLazy<menus::EmptyLoadingWindow>()) {
    AddTopBar(app::GameMode::PVP);
}

PvpArenaScreenProxyViewController::~PvpArenaScreenProxyViewController() {
    if (_pvpConfig) _pvpConfig->Fetched.UnsubscribeAll(this);
}

void PvpArenaScreenProxyViewController::OnPresent() {
    // The window is made when the proxy is first shown, and shown with the screen's others.
    AddWindowView(_emptyLoadingWindowLazy.Value());
    MenuScreenViewController::OnPresent();
    SelectPvpCurrency();
    _pvpConfig = &ConfigService();
    // The configuration may have arrived between the making of this proxy and its showing; waiting
    // for the signal alone could then leave the player on the loading window.
    if (_pvpConfig->IsFetched()) {
        PresentAgain();
        return;
    }
    _pvpConfig->Fetched.Subscribe(this, &PvpArenaScreenProxyViewController::PresentAgain);
}

void PvpArenaScreenProxyViewController::PresentAgain() {
    // Dropped first, so a further fetch does not present the screen a second time. When called
    // straight from `OnPresent` there is no subscription yet.
    _pvpConfig->Fetched.UnsubscribeAll(this);
    Input().ViewPresenter->PresentScreenViewController(menus::MenusScreen::PvpArena);
}

void PvpArenaScreenProxyViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    // Without this, a configuration arriving after the player has left would pull him back to the
    // PvP screen.
    if (_pvpConfig) _pvpConfig->Fetched.UnsubscribeAll(this);
    SelectDefaultCurrency();
    if (_emptyLoadingWindowLazy.Initialized()) _emptyLoadingWindowLazy->Dismiss();
}

PvpArenaScreenViewController::PvpArenaScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::PvpArena, input) {
    _window = AddWindow<MultiplayerArenaWindow>();
    // Captures the presenter and not this controller, so the callback does not depend on the
    // controller still being there. The squad screen is set up only if the presenter returns one.
    _window->SetButtonCallbacks([presenter = input.ViewPresenter] {
        if (const auto screen =
                presenter->PresentScreenViewController<clans::ClanScreenViewController>(menus::MenusScreen::ClanScreen))
            screen->InitializeWithoutSquad(clans::ClanTabs::FindSquad);
    });
    AddTopBar(app::GameMode::PVP);
}

void PvpArenaScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    SelectPvpCurrency();
}

void PvpArenaScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    SelectDefaultCurrency();
}

}  // namespace karvex::pvp
