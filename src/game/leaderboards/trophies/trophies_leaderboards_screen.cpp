#include "game/leaderboards/trophies/trophies_leaderboards_screen.h"

#include "engine/scene/scene_object.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"

namespace karvex::leaderboards::trophies {

KARVEX_COMPONENT(LegendaryTrophiesLeaderboardElementView);
KARVEX_COMPONENT(LegendaryTrophiesLeaderboardsTabsView);
KARVEX_COMPONENT(LegendaryTrophiesLeaderboardsView);

LegendaryTrophiesLeaderboardsViewController::LegendaryTrophiesLeaderboardsViewController(
    core::TagLogger logger, LeaderboardKind leaderboardKind, LegendaryTrophiesLeaderboardsView& powerLeaderboardsView,
    LegendaryTrophiesLeaderboardsTabsView& powerLeaderboardsTabsView,
    LegendaryTrophiesLeaderboardsDataFetcherOrchestrator* dataFetcher)
    : ScopedLeaderboardsViewController(std::move(logger), "legendaryTrophies", powerLeaderboardsView,
                                       powerLeaderboardsTabsView, dataFetcher),
      _leaderboardKind(leaderboardKind) {}

LegendaryTrophiesLeaderboardsScreenViewController::LegendaryTrophiesLeaderboardsScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : ScopedLeaderboardsScreenViewController(menus::MenusScreen::LegendaryTrophiesLeaderboards, input,
                                             core::TagLogger{"legendary-trophies-leaderboards-screen"}) {
    // Joins the screen's windows at construction, as the power leaderboards' window does.
    _view = AddWindow<LegendaryTrophiesLeaderboardsView>();
}

void LegendaryTrophiesLeaderboardsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    LegendaryTrophiesLeaderboardsTabsView& tabsView =
        *_view->GetSceneObject().GetComponentInChildren<LegendaryTrophiesLeaderboardsTabsView>(true);
    LegendaryTrophiesLeaderboardsDataFetcherOrchestrator* orchestrator =
        App::ServicesProvider()
            .GetLegendaryTrophiesLeaderboardsService()
            .GetLegendaryTrophiesLeaderboardsDataFetcherOrchestrator(_leaderboardKind);
    // The previous presentation's controller goes first, as on the power leaderboards screen.
    _legendaryTrophiesLeaderboardsViewController.reset();
    _legendaryTrophiesLeaderboardsViewController = std::make_unique<LegendaryTrophiesLeaderboardsViewController>(
        _logger, _leaderboardKind, *_view, tabsView, orchestrator);
    PresentViewController(*_legendaryTrophiesLeaderboardsViewController);
}

}  // namespace karvex::leaderboards::trophies
