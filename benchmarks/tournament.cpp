#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "game/challenges/tournament/tournament_in_game_controller.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/hud/kill_bar.h"
#include "once.h"
#include "support/game/game_test.h"

namespace karvex {
namespace {

/// A tournament mission of the first difficulty in play, past its score tutorial.
class TournamentMissionSession : public GameTest {
public:
    TournamentMissionSession() {
        Boot(Veteran, {.offline = true});
        Preferences::SetInt(challenges::TournamentManager::CanShowScoreTutorialPrefsKey, 1);
        Play(*App::TournamentManager().Levels().at(0));
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
    }
    void TestBody() override {}
    void Frame() { Game().Frames(1); }
    level::KillBar& Bar() { return *level::LevelController::Instance()->HUD()->KillBar(); }
};

/// One frame of a tournament mission while so many skull coins fly into the kill bar (0: none), measured over the
/// frames of their whole flip and flight.
void KillBarCoinsInFlight(benchmark::State& state) {
    TournamentMissionSession session;
    level::KillBar& bar = session.Bar();
    const int coins = static_cast<int>(state.range(0));
    int frames = 0;
    int peak = 0;
    for (auto _ : state) {
        // A delay of its own sends each coin at once, rather than a quarter of a second after the one before.
        for (int i = 0; i < coins; ++i) bar.UpdateProgress(i, 1000, 0.001F);
        session.Frame();
        session.Frame();
        peak = std::max(peak, static_cast<int>(FindObjectsOfType<challenges::SkullCoin>().size()));
        const auto start = std::chrono::steady_clock::now();
        int flown = 0;
        for (; flown < 60; ++flown) session.Frame();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / flown);
        frames += flown;
    }
    state.counters["coins"] = coins;
    state.counters["left_in_flight"] = static_cast<double>(FindObjectsOfType<challenges::SkullCoin>().size());
    state.counters["frames"] = frames;
    state.counters["coins_seen"] = peak;
    state.counters["sniping"] = level::LevelController::IsInState(level::LevelController::LevelState::Sniping);
}
BENCHMARK(KillBarCoinsInFlight)
    ->Arg(0)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Times(5));

}  // namespace
}  // namespace karvex
