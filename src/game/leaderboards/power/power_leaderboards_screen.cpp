#include "game/leaderboards/power/power_leaderboards_screen.h"

#include "engine/scene/scene_object.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"

namespace karvex::leaderboards::power {

KARVEX_COMPONENT(PowerLeaderboardElementView);
KARVEX_COMPONENT(PowerLeaderboardsTabsView);
KARVEX_COMPONENT(PowerLeaderboardsView);

PowerLeaderboardsViewController::PowerLeaderboardsViewController(core::TagLogger logger,
                                                                 LeaderboardKind leaderboardKind,
                                                                 PowerLeaderboardsView& powerLeaderboardsView,
                                                                 PowerLeaderboardsTabsView& powerLeaderboardsTabsView,
                                                                 PowerLeaderboardsDataFetcherOrchestrator* dataFetcher)
    : ScopedLeaderboardsViewController(std::move(logger), std::string(EnumName(leaderboardKind)), powerLeaderboardsView,
                                       powerLeaderboardsTabsView, dataFetcher),
      _leaderboardKind(leaderboardKind) {}

PowerLeaderboardsScreenViewController::PowerLeaderboardsScreenViewController(const ui::ScreenViewControllerInput& input)
    : ScopedLeaderboardsScreenViewController(menus::MenusScreen::PowerLeaderboards, input,
                                             core::TagLogger{"power-leaderboards-screen-view-controller"}) {
    // The window joins the screen's windows here, as every menu screen's does, so that the menu screen's own
    // presentation shows it with the top bar; the repository makes it once and hands the same window to every screen.
    _view = AddWindow<PowerLeaderboardsView>();
}

void PowerLeaderboardsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    PowerLeaderboardsTabsView& tabsView =
        *_view->GetSceneObject().GetComponentInChildren<PowerLeaderboardsTabsView>(true);
    PowerLeaderboardsDataFetcherOrchestrator* orchestrator =
        App::ServicesProvider().GetPowerLeaderboardsService().GetPowerLeaderboardsDataFetcherOrchestrator(
            _leaderboardKind);
    // The previous presentation's controller goes first, so that its dismissal cannot undo the new one's set-up of
    // the shared window.
    _powerLeaderboardsViewController.reset();
    _powerLeaderboardsViewController =
        std::make_unique<PowerLeaderboardsViewController>(_logger, _leaderboardKind, *_view, tabsView, orchestrator);
    PresentViewController(*_powerLeaderboardsViewController);
}

}  // namespace karvex::leaderboards::power
