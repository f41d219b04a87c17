#include <benchmark/benchmark.h>

#include <string>

#include "allocations/allocation_counter.h"
#include "base/json.h"
#include "framework/net/socket/json_adapter.h"
#include "game/liveevents/service/data_fetchers.h"
#include "game/liveevents/service/live_events_handler.h"
#include "support/engine/engine_test.h"

namespace karvex::liveevents {
namespace {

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

}  // namespace
}  // namespace karvex::liveevents
