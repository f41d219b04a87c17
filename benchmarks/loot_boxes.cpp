/*
 * Measures how long a large loot box list takes to reach the game from an embedded server, and how
 * long the cache of it takes to load. Both benchmarks boot a connected player and go through one
 * helper, which replaces the server's content, sends a request and runs frames until the new boxes
 * can be looked up. The version number inside each box id is what tells a new answer from an old
 * one, so every fetch within a session needs a number not used before.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/fields.h"
#include "drive/driver.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "support/game/menus_test.h"

namespace karvex {
namespace {

using economy::LootBoxInfo;

// The generated content and the lookup that waits for it both take their ids from here, so they
// cannot drift apart. Version 3, box 0 gives "box-3-0".
std::string BoxId(int version, int box) {
    return "box-" + std::to_string(version) + "-" + std::to_string(box);
}

/// 20 boxes of 40 possible rewards each, as the game server keeps them; each version names its boxes anew.
JsonValue LargeInfo(int version) {
    JsonValue boxes = JsonValue::Array();
    for (int b = 0; b < 20; ++b) {
        JsonValue table = JsonValue::Array();
        JsonValue groups = JsonValue::Array();
        for (int r = 0; r < 40; ++r) {
            // The four kinds take turns, so 40 rows hold ten of each: rows 0, 4, 8 and so on are
            // weapons. Only weapons carry an item id and only the generic currency a subtype. The
            // percentages add up to 100, as 40 times 2.5.
            const char* type = r % 4 == 0 ? "weapon" : r % 4 == 1 ? "gold" : r % 4 == 2 ? "gems" : "generic-currency";
            const JsonValue itemType = JsonValue::Object({{"type", type}, {"subType", r % 4 == 3 ? "shards" : ""}});
            // Row 0 spans 10 to 100 and row 39 spans 49 to 373, so the minimum stays below the
            // maximum in every row.
            const JsonValue range = JsonValue::Object({{"min", 10 + r}, {"max", 100 + r * 7}});
            table.Append(JsonValue::Object({{"itemID", r % 4 == 0 ? "Hornet" : ""},
                                            {"itemType", itemType},
                                            {"percentage", 2.5},
                                            {"truePercentage", 2.5},
                                            {"minMax", range}}));
            // The first four rows show each kind once, which makes four groups of 25 percent, each
            // with the range of its kind's first row.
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
        // Between versions only the box id differs; hash, price and rewards depend on the box's
        // index alone.
        boxes.Append(JsonValue::Object({{"lootBoxID", BoxId(version, b)},
                                        {"lootBoxHash", "h" + std::to_string(b)},
                                        {"mostValuableItems", JsonValue::Array({headline})},
                                        {"price", 30 + b},
                                        {"isEnable", true},
                                        {"visualID", b % 2 ? "elite" : "standard"},
                                        {"rewardTableInstances", table},
                                        {"rewardGroupInfos", groups}}));
    }
    return JsonValue::Object({{"segmentationID", "everyone"}, {"lootBoxes", boxes}, {"draws", 1}});
}

/// A player in the menus, connected to the embedded stand-in.
class Connected : public menus::MenusTest {
public:
    Connected() {
        Boot(Progress{.primaryMissions = 5, .specOpsMissions = 3});
        menus::SkipMenuTutorials();
        GotoMenus(menus::MenusScreen::Home);
        Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    }
    // GoogleTest leaves this pure virtual. The empty body lets a benchmark construct the fixture
    // as an ordinary object, with the constructor doing the whole setup.
    void TestBody() override {}

    using GameTest::Game;
};

/// Serves `version` of the boxes from the embedded stand-in and lets the game fetch them.
void FetchVersion(drive::Driver& game, economy::LootBoxService& service, int version) {
    // The content is replaced before the request goes out, or the answer could still carry the
    // previous version.
    game.Server().WithWorld(
        [&](backend::World& world) { world.SetContent("backend/loot_boxes.json", LargeInfo(version)); });
    service.RequestInfo();
    // The first box stands for the whole list. With a version that is already registered this
    // would hold from the start and no longer show that the new answer had arrived.
    game.RunUntil([&] { return service.GetLootBoxDataById(BoxId(version, 0)) != nullptr; });
}

/// A fetch of the boxes through the game's route, from the request to the boxes registered in the store and the cache
/// written: the stand-in's answer, the parse, the checks, and the frames (at least one) that carry them.
void FetchALargeLootBoxInfo(benchmark::State& state) {
    Connected session;
    drive::Driver& game = session.Game();
    economy::LootBoxService& service = App::ServicesProvider().GetLootBoxService();
    int version = 0;
    state.counters["kilobytes"] = static_cast<double>(LargeInfo(version).Dump().size()) / 1024;
    // One fetch runs before the timing, so the first timed one is version 2 and finds boxes
    // already in place. Version 0 serves only to work out the size.
    FetchVersion(game, service, ++version);
    for (auto _ : state) FetchVersion(game, service, ++version);
    if (service.GetLootBoxDataById(BoxId(version, 0)) == nullptr) state.SkipWithError("the boxes were not fetched");
}
BENCHMARK(FetchALargeLootBoxInfo)->Unit(benchmark::kMillisecond);

/// The cache that a start reads.
void LoadTheLootBoxCache(benchmark::State& state) {
    Connected session;
    drive::Driver& game = session.Game();
    economy::LootBoxService& service = App::ServicesProvider().GetLootBoxService();
    // Fetched once outside the timing, so that there is a written cache for the loop to read.
    FetchVersion(game, service, 1);
    economy::LootBoxInfoCache cache;
    for (auto _ : state) {
        cache.Load();
        benchmark::DoNotOptimize(cache.CurrentCache().has_value());
    }
}
BENCHMARK(LoadTheLootBoxCache)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvex
