#include "game/leaderboards/power/power_leaderboards_screen.h"

#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"

namespace karvex::leaderboards::power {

KARVEX_COMPONENT(PowerLeaderboardElementView);
KARVEX_COMPONENT(PowerLeaderboardsTabsView);
KARVEX_COMPONENT(PowerLeaderboardsView);

PowerLeaderboardsScreenViewController::PowerLeaderboardsScreenViewController(const ui::ScreenViewControllerInput& input)
    : ScopedLeaderboardsScreenViewController(menus::MenusScreen::PowerLeaderboards, input,
                                             core::TagLogger{"power-leaderboards-screen-view-controller"}) {
    _view = AddWindow<PowerLeaderboardsView>();
    AddTopBar();
}

void PowerLeaderboardsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    PowerLeaderboardsDataFetcherOrchestrator* orchestrator =
        App::ServicesProvider().GetPowerLeaderboardsService().GetPowerLeaderboardsDataFetcherOrchestrator(
            _leaderboardKind);
    PresentLeaderboard(*_view, orchestrator, localization::Localization::Get(EnumName(_leaderboardKind)));
}

}  // namespace karvex::leaderboards::power
