#include <benchmark/benchmark.h>

#include <string>

#include "base/fields.h"
#include "drive/driver.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/lootboxes/loot_box_service.h"

namespace karvex {
namespace {

using economy::LootBoxInfo;

/// 20 boxes of 40 possible rewards each, as the game server would send them.
std::string LargeInfo(int version) {
    JsonValue boxes = JsonValue::Array();
    for (int b = 0; b < 20; ++b) {
        JsonValue table = JsonValue::Array();
        JsonValue groups = JsonValue::Array();
        for (int r = 0; r < 40; ++r) {
            const char* type = r % 4 == 0 ? "weapon" : r % 4 == 1 ? "gold" : r % 4 == 2 ? "gems" : "generic-currency";
            const JsonValue itemType = JsonValue::Object({{"type", type}, {"subType", r % 4 == 3 ? "shards" : ""}});
            const JsonValue range = JsonValue::Object({{"min", 10 + r}, {"max", 100 + r * 7}});
            table.Append(JsonValue::Object({{"itemID", r % 4 == 0 ? "Hornet" : ""},
                                            {"itemType", itemType},
                                            {"percentage", 2.5},
                                            {"truePercentage", 2.5},
                                            {"minMax", range}}));
            if (r < 4) {
                groups.Append(JsonValue::Object(
                    {{"itemType", itemType},
                     {"groupInfo", JsonValue::Object({{"minMax", JsonValue::Array({range})},
                                                      {"percentages", JsonValue::Array({JsonValue(25)})}})}}));
            }
        }
        const JsonValue headline = JsonValue::Object({{"itemID", "Hornet"},
                                                      {"itemType", JsonValue::Object({{"type", "weapon"}})},
                                                      {"minMax", JsonValue::Object({{"min", 1}, {"max", 1}})}});
        boxes.Append(JsonValue::Object({{"lootBoxID", "box-" + std::to_string(b)},
                                        {"lootBoxHash", "h" + std::to_string(b)},
                                        {"mostValuableItems", JsonValue::Array({headline})},
                                        {"price", 30 + b},
                                        {"isEnable", true},
                                        {"visualID", b % 2 ? "elite" : "standard"},
                                        {"rewardTableInstances", table},
                                        {"rewardGroupInfos", groups}}));
    }
    const JsonValue info = JsonValue::Object(
        {{"segmentationID", "everyone"}, {"lootBoxes", boxes}, {"hash", "hash-" + std::to_string(version)}});
    return JsonValue::Object({{"code", "KVX-200"}, {"msg", ""}, {"lootBoxInfo", info}}).Dump();
}

/// Parsing the answer, checking the boxes, registering them in the store and writing the cache.
void AcceptALargeLootBoxInfo(benchmark::State& state) {
    drive::Driver game({.offline = true, .scene = ""});
    game.RunUntil([] { return App::IsValid(); });
    economy::LootBoxService& service = App::ServicesProvider().GetLootBoxService();
    int version = 0;
    const std::string first = LargeInfo(version);
    state.counters["kilobytes"] = static_cast<double>(first.size()) / 1024;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string text = LargeInfo(++version);
        state.ResumeTiming();
        const auto answer = TryFromJsonText<economy::LootBoxInfoResponse>(text);
        service.AcceptInfo(*answer->lootBoxInfo);
        benchmark::DoNotOptimize(service.GetLootBoxData().size());
    }
}
BENCHMARK(AcceptALargeLootBoxInfo)->Unit(benchmark::kMillisecond);

/// The cache that a start reads.
void LoadTheLootBoxCache(benchmark::State& state) {
    drive::Driver game({.offline = true, .scene = ""});
    game.RunUntil([] { return App::IsValid(); });
    economy::LootBoxService& service = App::ServicesProvider().GetLootBoxService();
    service.AcceptInfo(*TryFromJsonText<economy::LootBoxInfoResponse>(LargeInfo(0))->lootBoxInfo);
    economy::LootBoxInfoCache cache;
    for (auto _ : state) {
        cache.Load();
        benchmark::DoNotOptimize(cache.CurrentCache().has_value());
    }
}
BENCHMARK(LoadTheLootBoxCache)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvex
