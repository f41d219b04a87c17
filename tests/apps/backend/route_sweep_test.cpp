// Every route of the game server, given the values at the edges of what a body can hold in every key that the routes
// read: the sanitizers stop the test at the first overflow or bad access, and every answer must be an answer (a refusal
// is one, an internal error is not).

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <cstdlib>
#include <limits>

#include "framework/net/socket/pelorn_client_wrapper.h"
#include "support/engine/engine_test.h"

#include "backend/backend.h"
#include "backend/routes.h"

namespace karvex::backend {
namespace {

/// The keys that the routes read from bodies, at any depth. A route that reads a key of its own is still swept with
/// these, and with bodies that are not objects at all.
constexpr const char* Keys[] = {
    "Id",
    "ItemPurchase",
    "_baseParams",
    "_category",
    "_duration",
    "_rating",
    "_storeInfo",
    "_tier",
    "_uniqueId",
    "accountId",
    "achievementTypes",
    "action",
    "allowApplication",
    "amount",
    "appId",
    "applicantPublicId",
    "autoJoin",
    "availablePurchases",
    "boostId",
    "chargeId",
    "charges",
    "claimableId",
    "clanData",
    "clanId",
    "client_id",
    "code",
    "color",
    "compensation",
    "contents",
    "cost",
    "country",
    "currency",
    "currencyType",
    "currentTier",
    "data",
    "daysAgo",
    "description",
    "durationHours",
    "email",
    "emblem",
    "energyType",
    "equippedGearIds",
    "equippedWeaponId",
    "eventId",
    "event_name",
    "eventsFilter",
    "experiment_slugs",
    "expireDateUnix",
    "fallbackOnMiss",
    "fillAmount",
    "firstName",
    "fiu",
    "from",
    "gameplayData",
    "gearId",
    "gears",
    "gems",
    "gold",
    "headshotKillBonus",
    "headshots",
    "id",
    "inviteePublicId",
    "isActive",
    "isEnabled",
    "itemID",
    "itemId",
    "itemModifier",
    "itemPurchase",
    "itemType",
    "items",
    "kills",
    "kind",
    "lastName",
    "leaderboardKind",
    "leaderboardScope",
    "level",
    "limit",
    "lootBoxID",
    "lootBoxVisualID",
    "matchId",
    "memberPublicId",
    "memberToRemovePublicId",
    "message",
    "metadata",
    "metrics",
    "milestoneIndex",
    "minMax",
    "missionType",
    "modId",
    "mods",
    "msg",
    "name",
    "newOwnerPublicId",
    "offerId",
    "offerType",
    "offers",
    "originalProductID",
    "packType",
    "participation",
    "password",
    "payload",
    "player",
    "playerGems",
    "playerGold",
    "playerId",
    "playerOffer",
    "playerOffers",
    "player_id",
    "pointsPerHeadshot",
    "price",
    "processor",
    "productId",
    "profile",
    "providerUserId",
    "publicId",
    "purchased",
    "purchasedAt",
    "quantity",
    "rcSyncParams",
    "reason",
    "receipt",
    "refused",
    "regionNumber",
    "releaseDate",
    "reportedPlayerPublicID",
    "result",
    "reward",
    "rewardHardCurrencyMultiplier",
    "rewardId",
    "roomName",
    "roundType",
    "scope",
    "scoreDelta",
    "securityToken",
    "sku",
    "slot",
    "softMultiplier",
    "step",
    "t0",
    "temporaryBoosts",
    "testGroup",
    "timesBroken",
    "tokens",
    "topRegion",
    "totalPoints",
    "trace_id",
    "tracking_id",
    "transactionId",
    "truePercentage",
    "type",
    "uniquePurchaseDone",
    "unixExpireTime",
    "useAds",
    "useTre",
    "userId",
    "values",
    "wasSuccessful",
    "weaponId",
    "weaponIds",
    "weaponMultiplierGroup",
    "weapons",
    "won",
    "upgrades",
    "upgradesDict",
    "isEquipped",
    "upgradeLevel",
};

std::vector<JsonValue> EdgeValues() {
    return {
        std::numeric_limits<int>::min(),
        std::numeric_limits<int>::max(),
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max(),
        JsonValue::Parse("18446744073709551615"),
        -1,
        0,
        1e308,
        -1e308,
        0.5,
        "",
        std::string(100'000, 'x'),
        "-2147483648",
        "../../../etc/passwd",
        true,
        nullptr,
        JsonValue::Array(),
        JsonValue::Object(),
    };
}

JsonValue EveryKey(const JsonValue& value) {
    JsonValue body = JsonValue::Object();
    for (const char* key : Keys) body.Set(key, value);
    return body;
}

/// The shapes of body given one edge value: the value itself, every key holding it, every key an object whose keys
/// hold it, and every key a list of such objects.
/// A huge string goes one level deep only, to keep the bodies within memory.
std::vector<std::pair<std::string, JsonValue>> Bodies(const JsonValue& value) {
    const JsonValue inner = EveryKey(value);
    if (value.IsString() && value.AsString().size() > 1000) return {{"the body", value}, {"every key", inner}};
    return {
        {"the body", value},
        {"every key", inner},
        {"every key's keys", EveryKey(inner)},
        {"every key's list", EveryKey(JsonValue::Array({inner}))},
    };
}

/// The routes of an endpoint but those that other tests of this program register for themselves ("test..." handlers).
std::vector<std::string> SweptRoutes(Endpoint endpoint) {
    std::vector<std::string> routes = RouteNames(endpoint);
    std::erase_if(routes, [](const std::string& route) { return route.find(".test") != std::string::npos; });
    return routes;
}

struct Case {
    std::string shown;
    std::string shape;
    JsonValue body;
};

/// Every edge value in every shape; `framed`, only those that fit in one frame of the sockets.
std::vector<Case> Cases(bool framed = false) {
    std::vector<Case> cases;
    for (const JsonValue& value : EdgeValues()) {
        const bool isHuge = value.IsString() && value.AsString().size() > 40;
        const std::string shown = isHuge ? "a string of " + std::to_string(value.AsString().size()) : value.Dump();
        for (auto& [shape, body] : Bodies(value)) {
            if (framed && isHuge && shape != "the body") continue;
            cases.push_back({shown, shape, std::move(body)});
        }
    }
    return cases;
}

class StandInRouteSweep : public EngineTest {
protected:
    StandInRouteSweep()
        : server(Options{
              .clock = [this] { return DateTime(Clock().UtcTicks()); }, .population = 40, .arenaBotWaitSeconds = 0}) {}

    /// A player of their own for each route, with currencies, weapons, gear and a clan of their own, so that a
    /// route that ends or spends what it finds leaves the next route untouched.
    std::string NewPlayer(int index) {
        const std::string name = "Sweeper" + std::to_string(index);
        const JsonValue made = server.RunScript(JsonValue::Parse(fmt::format(R"([
            {{"addPlayer": {{"name": "{0}", "countryCode": "DE", "gems": 5000, "gold": 100000, "tokens": 500,
                            "scores": {{"arena": 1200, "tournament": 40}}}}}},
            {{"addClan": {{"name": "{0} Squad", "owner": "{0}"}}}},
            {{"as": "{0}", "route": "metagame.itemHandler.purchaseWeapon",
              "body": {{"itemPurchase": {{"itemId": "rifle", "currencyType": 0}}}}}},
            {{"as": "{0}", "route": "metagame.itemHandler.purchaseGear",
              "body": {{"itemPurchase": {{"itemId": "helmet", "currencyType": 0}}}}}}
        ])",
                                                                             name)));
        return made.At(0).AsString();
    }

    Backend server;
};

TEST_F(StandInRouteSweep, AnswersEveryRouteWhateverTheBodyHolds) {
    const std::vector<std::string> routes = SweptRoutes(Endpoint::Game);
    ASSERT_GT(routes.size(), 150U);
    const std::vector<Case> cases = Cases();
    std::vector<std::string> faults;
    int index = 0;
    for (const std::string& route : routes) {
        const std::string userId = NewPlayer(index++);
        for (const auto& [shown, shape, body] : cases) {
            const auto started = std::chrono::steady_clock::now();
            const JsonValue answer = server.ActAs(userId, route, body);
            const auto took =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            const std::string code = answer["code"].AsString();
            if (std::getenv("SWEEP_TRACE")) {
                fmt::print(stderr, "{} ms {} {} {}: {}\n", took.count(), route, shape, shown,
                           answer.Dump().substr(0, 200));
            }
            const std::string asked = route + " with " + shown + " in " + shape;
            if (code.empty() || code == "KVX-500") faults.push_back(asked + ": " + answer.Dump().substr(0, 300));
            if (took > std::chrono::seconds(2))
                faults.push_back(asked + " took " + std::to_string(took.count()) + " ms");
        }
        server.Update();
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << fmt::format("{}", fmt::join(faults, "\n"));
}

/// What one route keeps of a body, another may count with later: one player takes every body on every route, twice
/// over, so that each route meets what all the others have kept.
TEST_F(StandInRouteSweep, AnswersEveryRouteAfterTheOthersHaveKeptWhatTheirBodiesHeld) {
    const std::vector<std::string> routes = SweptRoutes(Endpoint::Game);
    const std::vector<Case> cases = Cases();
    const std::string userId = NewPlayer(0);
    std::vector<std::string> faults;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [shown, shape, body] : cases) {
            for (const std::string& route : routes) {
                const JsonValue answer = server.ActAs(userId, route, body);
                const std::string code = answer["code"].AsString();
                if (code.empty() || code == "KVX-500") {
                    faults.push_back(route + " with " + shown + " in " + shape + ": " + answer.Dump().substr(0, 300));
                }
            }
            server.Update();
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << fmt::format("{}", fmt::join(faults, "\n"));
}

/// The match server's routes take the same bodies from a player who has joined a match against bots.
TEST_F(StandInRouteSweep, AnswersEveryMatchRouteWhateverTheBodyHolds) {
    const std::vector<std::string> routes = SweptRoutes(Endpoint::Match);
    ASSERT_GE(routes.size(), 5U);
    const std::vector<Case> cases = Cases(true);
    std::vector<std::string> faults;
    int index = 0;
    for (const std::string& route : routes) {
        const std::string userId = NewPlayer(index++);
        std::string playerId;
        server.WithWorld([&](World& world) { playerId = world.FindPlayer(userId)->info.id; });
        net::PelornClientWrapper game(server.SocketAddress(), std::nullopt);
        game.Connect({});
        ASSERT_TRUE(StepUntil([&] { return game.IsConnected(); }));
        std::optional<JsonValue> found;
        game.RegisterPushListener("metagame.matchmakingHandler.matchFound",
                                  [&](const JsonValue& body) { found = body; });
        const auto ask = [this](net::PelornClientWrapper& socket, const std::string& route, const JsonValue& body) {
            std::optional<JsonValue> answer;
            socket.SendRequest(route, body, [&](const JsonValue& json) { answer = json; });
            EXPECT_TRUE(StepUntil([&] { return answer.has_value(); })) << route;
            return answer.value_or(JsonValue());
        };
        ask(game, "metagame.playerHandler.authenticate", JsonValue::Object({{"userId", userId}}));
        ask(game, "metagame.matchmakingHandler.findMatch",
            JsonValue::Object({{"currentWeapon", "Kestrel"}, {"weaponDamage", 200}}));
        ASSERT_TRUE(StepUntil([&] {
            server.Update();
            return found.has_value();
        })) << "a match against bots";
        net::PelornClientWrapper match((*found)["host"].AsString(), std::nullopt);
        match.Connect({});
        ASSERT_TRUE(StepUntil([&] { return match.IsConnected(); }));
        const JsonValue joined = ask(match, "match.matchHandler.joinMatch",
                                     JsonValue::Object({{"playerId", playerId}, {"matchId", (*found)["matchId"]}}));
        ASSERT_EQ(joined["code"].AsString(), "KVX-200") << joined.Dump();
        for (const auto& [shown, shape, body] : cases) {
            const JsonValue answer = ask(match, route, body);
            const std::string code = answer["code"].AsString();
            if (code.empty() || code == "KVX-500" || code.starts_with("GZK-")) {
                faults.push_back(route + " with " + shown + " in " + shape + ": " + answer.Dump().substr(0, 300));
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << fmt::format("{}", fmt::join(faults, "\n"));
}

}  // namespace
}  // namespace karvex::backend
