#include "game/leaderboards/trophies/trophies_leaderboards_screen.h"

#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"

namespace karvex::leaderboards::trophies {

KARVEX_COMPONENT(LegendaryTrophiesLeaderboardElementView);
KARVEX_COMPONENT(LegendaryTrophiesLeaderboardsTabsView);
KARVEX_COMPONENT(LegendaryTrophiesLeaderboardsView);

LegendaryTrophiesLeaderboardsScreenViewController::LegendaryTrophiesLeaderboardsScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : ScopedLeaderboardsScreenViewController(menus::MenusScreen::LegendaryTrophiesLeaderboards, input,
                                             core::TagLogger{"legendary-trophies-leaderboards-screen"}) {
    _view = AddWindow<LegendaryTrophiesLeaderboardsView>();
    AddTopBar();
}

void LegendaryTrophiesLeaderboardsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    LegendaryTrophiesLeaderboardsDataFetcherOrchestrator* orchestrator =
        App::ServicesProvider()
            .GetLegendaryTrophiesLeaderboardsService()
            .GetLegendaryTrophiesLeaderboardsDataFetcherOrchestrator(_leaderboardKind);
    PresentLeaderboard(*_view, orchestrator, localization::Localization::Get("legendaryTrophies"));
}

}  // namespace karvex::leaderboards::trophies
