/*
 * Times how long the battle pass's strip takes to be built and shown for the first time. One game
 * session opens the real window and lends the containers of its screen; each iteration empties
 * them, sets up a new controller on a made-up pass and runs a single frame. The clock is read by
 * hand around those last two steps, so the clearing stays out of the result.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "framework/core/services/service_locator.h"
#include "game/achievements/battlepass/battle_pass_data.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/achievements/battlepass/screen/battle_pass_screen.h"
#include "game/achievements/battlepass/screen/milestone_views.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/hit_list_service.h"
#include "game/challenges/hitlist/hit_list_window.h"
#include "once.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex {
namespace {

using namespace achievements;

/// The battle pass's tab of the hit list's window, open on the stand-in's pass.
class BattlePassScreenSession : public GameTest {
public:
    BattlePassScreenSession() {
        Boot(Veteran);
        Game().Server().WithWorld([](backend::World& world) {
            world.backendConfig.Set("battlePass", JsonValue::Object({{"enabled", true}}));
        });
        // The pass is enabled in the server's configuration first, so that the relaunched game
        // starts with it. The waits that follow keep the order the window needs: a current pass, a
        // ready hit list service, then the window and its view.
        Relaunch();
        menus::SkipMenuTutorials();
        Game().RunUntil([] { return Service().CurrentBattlePass() != nullptr; }, 10);
        Game().RunUntil(
            [] {
                const auto service = core::ServiceLocator::GetService<challenges::IHitListService>();
                return service && service->IsReady();
            },
            10);
        challenges::hitlist::HitListViewController::OpenWindow();
        Game().RunUntil([] { return FindObjectOfType<BattlePassScreenView>() != nullptr; }, 20);
        Game().Seconds(2);
    }
    void TestBody() override {}
    void Frame() { Game().Frames(1); }
    static BattlePassService& Service() { return App::ServicesProvider().GetBattlePassService(); }
};

/// A running pass of so many milestones with points, alternately free and premium, after two instant rewards; the
/// last is the grand reward.
std::shared_ptr<BattlePassData> PassOf(int milestones, const BattlePassData& running) {
    BattlePassPayload payload;
    payload.id = running.ID;
    payload.startDate = running.StartDate.ToUnixSeconds();
    payload.endDate = running.EndDate.ToUnixSeconds();
    payload.theme = running.Theme;
    // About two thirds of the milestones are reached, so the strip holds both reached and
    // unreached ones. For 10 milestones this is 1000 / 3 = 333 points, which covers the first six
    // (100, 100, 200, 200, 300, 300) but not the seventh at 400.
    payload.currentExperience = 100 * milestones / 3;
    int index = 0;
    // These two take indices 0 and 1 and set no points to reach, so the milestones with points
    // start at index 2 and a pass of 10 has 12 entries.
    for (const char* lane : {"Free", "Premium"}) {
        payload.milestones.push_back({.index = index++, .type = lane, .lane = lane, .reward = {.gold = 1000}});
    }
    for (int i = 1; i <= milestones; ++i) {
        const bool grand = i == milestones;
        const char* lane = i % 2 ? "Free" : "Premium";
        // Integer division gives neighbours the same threshold: milestones 1 and 2 need 100
        // points, 3 and 4 need 200. The last one is put in the free lane even where its even
        // number would make it premium.
        payload.milestones.push_back({.index = index++,
                                      .type = grand ? "GrandReward" : lane,
                                      .lane = grand ? "Free" : lane,
                                      .pointsToReach = 100 * ((i + 1) / 2),
                                      .reward = {.gold = 1000 * i}});
    }
    return BattlePassData::FromPayload(payload);
}

// Removes only children that carry a milestone skin and leaves the containers' other children
// alone. Counting down keeps the indices still to visit valid even if a child leaves its container
// at once.
void ClearStrip(const BattlePassScreenMilestonesInput& input) {
    for (const auto& container : {input.instantRewardsContainer, input.rewardsContainer}) {
        for (int index = container->ChildCount() - 1; index >= 0; --index) {
            SceneObject& child = container->GetChild(index).GetSceneObject();
            if (child.GetComponent<MilestoneSkinBehaviour>()) Destroy(child);
        }
    }
}

/// Building the strip of the battle pass's screen, its instant rewards, milestone cards and grand reward, and the
/// frame that lays it out and first shows it; the screen's own strip is taken away before each build.
void BuildBattlePassStrip(benchmark::State& state) {
    BattlePassScreenSession session;
    const Ref<BattlePassScreenView> view = FindObjectOfType<BattlePassScreenView>();
    const BattlePassScreenMilestonesInput& input = view->MilestonesInput();
    const std::shared_ptr<BattlePassData> pass =
        PassOf(static_cast<int>(state.range(0)), *BattlePassScreenSession::Service().CurrentBattlePass());
    double setupSeconds = 0;
    int cards = 0;
    for (auto _ : state) {
        ClearStrip(input);
        // Two frames pass off the clock, so that work which the removal leaves for later frames is
        // not charged to the build.
        session.Frame();
        session.Frame();
        BattlePassScreenMilestonesController strip;
        const auto start = std::chrono::steady_clock::now();
        strip.Setup(input, pass);
        const auto built = std::chrono::steady_clock::now();
        session.Frame();
        const auto shown = std::chrono::steady_clock::now();
        setupSeconds += std::chrono::duration<double>(built - start).count();
        // The reported time spans the build and the frame after it, while setupSeconds holds the
        // build alone: 4 ms of setup and a 6 ms frame report 10 ms, with 4 in "build_ms".
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        cards = static_cast<int>(strip.Cards(input.rewardsContainer).size() +
                                 strip.Cards(input.instantRewardsContainer).size());
    }
    state.counters["cards"] = cards;
    state.counters["build_ms"] = 1000 * setupSeconds / static_cast<double>(state.iterations());
}
// With manual time the benchmark uses only what SetIterationTime is given, so every iteration has
// to call it.
BENCHMARK(BuildBattlePassStrip)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Times(5));

}  // namespace
}  // namespace karvex
