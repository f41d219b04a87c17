#include <benchmark/benchmark.h>

#include <string>

#include "allocations/allocation_counter.h"
#include "base/json.h"
#include "engine/scene/scene_object.h"
#include "framework/net/socket/json_adapter.h"
#include "game/app/app.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/service/data_fetchers.h"
#include "game/liveevents/service/live_events_handler.h"
#include "once.h"
#include "support/engine/engine_test.h"
#include "support/game/seasonal_match_test.h"

namespace karvex::liveevents {
namespace {

constexpr int StatsFrames = 240;

/// A "fetchEvents" answer of ten events, each with thirty milestones and a leaderboard of a hundred players.
std::string Answer() {
    JsonValue events = JsonValue::Array();
    for (int e = 0; e < 10; ++e) {
        JsonValue milestones = JsonValue::Array();
        for (int m = 0; m < 30; ++m) {
            milestones.Append(JsonValue::Object({
                {"pointsToReach", 100 * (m + 1)},
                {"reward", JsonValue::Object({{"gold", 500}, {"gems", 5}, {"weapons", JsonValue::Array()}})},
                {"premiumReward", JsonValue::Object({{"gems", 10}})},
                {"eventHubConfig", JsonValue::Object({{"layoutType", "PremiumRewards"}})},
                {"claimableId", "0f8fad5b-d9cb-469f-a165-7086772895" + std::to_string(10 + m)},
                {"premiumClaimableId", "00000000-0000-0000-0000-000000000000"},
            }));
        }
        JsonValue entries = JsonValue::Array();
        for (int p = 0; p < 100; ++p) {
            entries.Append(JsonValue::Object({{"position", p + 1},
                                              {"name", "Player " + std::to_string(p)},
                                              {"score", 100000 - p * 37},
                                              {"publicId", "P-" + std::to_string(p)}}));
        }
        events.Append(JsonValue::Object({
            {"id", "event-" + std::to_string(e)},
            {"type", "halloween"},
            {"localizationKey", "Halloween"},
            {"progress", 1250},
            {"startDate", 1'700'000'000},
            {"endDate", 1'900'000'000},
            {"pointProcessorFilter", JsonValue::Object({{"gameModes", JsonValue::Parse(R"(["SinglePlayer"])")}})},
            {"milestones", JsonValue::Object({{"hasMilestones", true}, {"milestones", milestones}})},
            {"leaderboard", JsonValue::Object({{"hasLeaderboard", true},
                                               {"playerPosition", 40},
                                               {"entries", entries},
                                               {"configs", JsonValue::Object({{"pointsToUnlock", 100}})}})},
            {"eventsHub", JsonValue::Object({{"mainColorHex", "#ff7800"}})},
        }));
    }
    return JsonValue::Object({{"code", "KVX-200"}, {"msg", ""}, {"events", JsonValue::Object({{"events", events}})}})
        .Dump();
}

void ParseAndEnrichEvents(benchmark::State& state) {
    TestEngine engine;
    const std::string text = Answer();
    for (auto _ : state) {
        const JsonValue json = JsonValue::Parse(text);
        const auto answer = net::JsonObjectInterfaceAdapter::ToClass<LiveEventsHandler::FetchEventsResponse>(json);
        std::optional<LiveEvents> events = answer.ReadEvents();
        LiveEventsFactory::EnrichLiveEventsData(*events);
        benchmark::DoNotOptimize(events);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(ParseAndEnrichEvents)->Unit(benchmark::kMillisecond);

void CountHubNotifications(benchmark::State& state) {
    TestEngine engine;
    const JsonValue json = JsonValue::Parse(Answer());
    LiveEvents events =
        *net::JsonObjectInterfaceAdapter::ToClass<LiveEventsHandler::FetchEventsResponse>(json).ReadEvents();
    LiveEventsFactory::EnrichLiveEventsData(events);
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(events.GetNumberOfEventNotifications());
    state.counters["allocations_per_count"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(CountHubNotifications)->Unit(benchmark::kMicrosecond);

/// A veteran on the Halloween night's screen once the event has begun, as its tests start.
class HalloweenSession : public seasonal::SeasonalMatchTest {
public:
    HalloweenSession() : SeasonalMatchTest("halloween", "halloween-night") {}
    void TestBody() override {}
    using SeasonalMatchTest::Game;
    using SeasonalMatchTest::OpenEvent;
};

int StandingZombies() {
    const Ref<level::LevelController> level = level::LevelController::Instance();
    if (!level) return 0;
    int standing = 0;
    for (const Ref<SceneObject>& target : level->TargetList()) standing += target && target->ActiveInHierarchy();
    return standing;
}

/// The logic and drawing of a frame of the Halloween night in play, with as many zombies standing as come before they
/// break through (docs/performance.md): the hordes walk in and climb to the barricade, the player, who never fires,
/// among them, and the HUD and the zombies' life bars follow. Twenty never stand in play: the first twelve reach the
/// barricade and end the night ten seconds later, and the end screen then covers what the night draws. Beside the
/// arena's frame of eight in bench_pvp.
void HalloweenNightWithTwelveZombies(benchmark::State& state) {
    HalloweenSession session;
    session.OpenEvent();
    // Low, as the whole game's measure has it, which draws the frames of the measure soonest.
    App::Quality().SetQuality(graphics::KarvexBaseQuality::Low, true);
    drive::Driver& game = session.Game();
    game.Tap("Go");
    game.Wait("Briefing/Start", 60);
    game.Tap("Briefing/Start");
    const auto inPlay = [] { return level::LevelController::IsOnGamePlay(); };
    if (!game.RunUntil([&] { return StandingZombies() >= 12 || !inPlay(); }, 74) || !inPlay())
        return state.SkipWithError("the night ended before twelve zombies came");

    drive::FrameStats stats;
    for (auto _ : state) stats = game.Stats(bench::Times(StatsFrames));
    if (!halloween::HalloweenLiveEventLevelController::HalloweenInstance() || !inPlay())
        return state.SkipWithError("the night ended while it was measured");
    state.counters["logic_ms"] = stats.logicMilliseconds;
    state.counters["draw_ms"] = stats.drawMilliseconds;
    state.counters["draw_cpu_ms"] = stats.drawProcessorMilliseconds;
    state.counters["zombies"] = StandingZombies();
    state.counters["objects"] = stats.objects;
}
BENCHMARK(HalloweenNightWithTwelveZombies)->Unit(benchmark::kMillisecond)->Iterations(1);

/// The end screen over the same night, once it is lost and twenty zombies stand behind it: the heaviest picture of the
/// night, the whole scene under the screen's dimming, its panel and the popup's fade.
void HalloweenNightsEndScreen(benchmark::State& state) {
    HalloweenSession session;
    session.OpenEvent();
    App::Quality().SetQuality(graphics::KarvexBaseQuality::Low, true);
    drive::Driver& game = session.Game();
    game.Tap("Go");
    game.Wait("Briefing/Start", 60);
    game.Tap("Briefing/Start");
    game.Wait("Continue", 74);
    if (!game.RunUntil([] { return StandingZombies() >= 20; }, 74))
        return state.SkipWithError("twenty zombies did not come");

    drive::FrameStats stats;
    for (auto _ : state) stats = game.Stats(bench::Times(StatsFrames));
    state.counters["logic_ms"] = stats.logicMilliseconds;
    state.counters["draw_ms"] = stats.drawMilliseconds;
    state.counters["draw_cpu_ms"] = stats.drawProcessorMilliseconds;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["zombies"] = StandingZombies();
}
BENCHMARK(HalloweenNightsEndScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace karvex::liveevents
