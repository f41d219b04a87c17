#include <benchmark/benchmark.h>

#include "engine/widgets/widget_system.h"
#include "game/app/app.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"
#include "game/pvp/hub/screens/pvp_arena_screen.h"
#include "support/game/menus_test.h"

namespace karvex {
namespace {

/// A player on the PvP hub's arena challenge tab, its 50 round cards built.
class ChallengeTab : public menus::MenusTest {
public:
    ChallengeTab() {
        Boot(Progress{.primaryMissions = 5, .specOpsMissions = 3});
        menus::SkipMenuTutorials();
        GotoMenus(menus::MenusScreen::PvpArena);
        Game().Wait("PvpHubView/Body/BattleArea/Arsenal", 30);
        Game().Tap("ArenaChallenge");
        Game().RunUntil([this] { return bool(Game().Find("Round50")); }, 30);
        Game().Seconds(10);
    }
    void TestBody() override {}

    pvp::ArenaChallengeStateProvider& State() {
        auto& screen =
            dynamic_cast<pvp::PvpScreenViewController&>(*Shell().ViewPresenter().GetCurrentScreenViewController());
        return *screen.ChallengeState();
    }

    using GameTest::Game;
};

/// What a state change costs the frame it arrives in: the 50 cards torn down and built again, the markers and the
/// prizes bar presented, and the strip laid out.
void RebuildTheRoundCards(benchmark::State& state) {
    ChallengeTab session;
    pvp::ArenaChallengeStateProvider& challenge = session.State();
    for (auto _ : state) {
        challenge.UpdateProgressData();
        WidgetSystem::UpdateNow();
        state.PauseTiming();
        session.Game().Frames(1);  // frees the old cards
        state.ResumeTiming();
    }
}
BENCHMARK(RebuildTheRoundCards)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace karvex
