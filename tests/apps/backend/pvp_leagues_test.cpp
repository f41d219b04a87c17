#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "backend/backend.h"
#include "backend/routes/pvp_hub.h"
#include "backend/world.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "support/engine/engine_test.h"

namespace karvex::backend {
namespace {

constexpr const char* UserId = "3f6c2b8e-7a41-4d0c-9e5b-51a8c2d7f064";

/// The league routes of one player, whose matches end as the match server would report them.
class LeagueSeries : public EngineTest {
protected:
    LeagueSeries() {
        server.emplace(
            Options{.dataFolder = DataPath() / "backend", .clock = [this] { return DateTime(Clock().UtcTicks()); }});
        socket.emplace(server->SocketAddress(), std::nullopt);
        socket->Connect({});
        EXPECT_TRUE(StepUntil([&] { return socket->IsConnected(); }));
        server->WithWorld([](World& world) {
            Player player;
            player.info.userId = UserId;
            player.info.publicId = "league-1";
            world.players.emplace(UserId, player);
        });
        EXPECT_EQ(Ask("playerHandler.authenticate", JsonValue::Object({{"userId", UserId}}))["code"].AsString(),
                  "KVX-200");
    }

    JsonValue Ask(const std::string& action, const JsonValue& body = JsonValue::Object()) {
        std::optional<JsonValue> answer;
        socket->SendRequest("metagame." + action, body, [&](const JsonValue& json) { answer = json; });
        StepUntil([&] { return answer.has_value(); });
        return answer.value();
    }
    void StartAt(int trophies) {
        server->WithWorld([&](World& world) {
            world.players.at(UserId).features["pvp"] = JsonValue::Object(
                {{"trophies", trophies}, {"allTimeHigh", trophies}, {"collected", JsonValue::Array()}});
        });
    }
    void Match(World& world, int delta, bool won) {
        RecordArenaResult(world, world.players.at(UserId), delta, won, 0, 0);
    }
    void Play(int delta, bool won) {
        server->WithWorld([&](World& world) { Match(world, delta, won); });
    }
    JsonValue Metadata() { return Ask("arenaProgressRewardsHandler.getMetadata"); }
    int Trophies() { return Metadata()["currentProgress"].AsInt(); }
    /// The promotion series of the reward at that step.
    JsonValue Series(int step) {
        for (const JsonValue& reward : Metadata()["leagueRewards"].Items()) {
            if (reward["rewardId"].AsString() == "league-" + std::to_string(step)) return reward["promotionSeries"];
        }
        return {};
    }
    std::vector<int> Results(int step) {
        std::vector<int> results;
        for (const JsonValue& result : Series(step)["matchResults"].Items()) results.push_back(result.AsInt());
        return results;
    }
    std::string Claim(int step) {
        return Ask("arenaProgressRewardsHandler.collectLeagueReward",
                   JsonValue::Object({{"rewardId", "league-" + std::to_string(step)}}))["code"]
            .AsString();
    }

    std::optional<Backend> server;
    std::optional<net::PelornClientWrapper> socket;
};

TEST_F(LeagueSeries, AGuardedStepHoldsTheTrophiesUntilTwoOfThreeAreWonAndOnlyThenPays) {
    StartAt(90);
    Play(30, true);
    EXPECT_EQ(Trophies(), 100) << "held at the Steel IV threshold";
    JsonValue series = Series(1);
    EXPECT_EQ(series["type"].AsInt(), 1);
    EXPECT_TRUE(series["isActive"].AsBool());
    EXPECT_FALSE(series["hasWon"].AsBool());
    EXPECT_EQ(series["numberOfPlayedMatches"].AsInt(), 0);
    EXPECT_EQ(Results(1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Claim(1), "KVX-400") << "the series is not won";

    Play(-20, false);
    Play(30, true);
    EXPECT_EQ(Trophies(), 100);
    EXPECT_EQ(Series(1)["numberOfPlayedMatches"].AsInt(), 2);
    EXPECT_EQ(Results(1), (std::vector<int>{1, 2, 0}));
    Play(30, true);
    series = Series(1);
    EXPECT_FALSE(series["isActive"].AsBool());
    EXPECT_TRUE(series["hasWon"].AsBool());
    EXPECT_EQ(Results(1), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(Claim(1), "KVX-200");

    // Won, the step no longer holds anyone; a step without a series never did.
    Play(30, true);
    EXPECT_EQ(Trophies(), 130);
    EXPECT_EQ(Series(2)["type"].AsInt(), 0);
    EXPECT_FALSE(Series(2)["isActive"].AsBool());
}

TEST_F(LeagueSeries, ALostSeriesSendsThePlayerBackBelowItsThresholdAndTheNextReachOpensANewOne) {
    for (const auto& [step, trophies, losses] : {std::tuple{5, 490, 2}, std::tuple{25, 2490, 3}}) {
        StartAt(trophies);
        Play(30, true);
        ASSERT_EQ(Trophies(), step * 100) << step;
        EXPECT_EQ(Results(step).size(), losses == 3 ? 5U : 3U) << step;
        for (int loss = 1; loss < losses; ++loss) Play(-20, false);
        EXPECT_TRUE(Series(step)["isActive"].AsBool()) << step;
        Play(-20, false);
        EXPECT_EQ(Trophies(), step * 100 - 25) << step;
        EXPECT_FALSE(Series(step)["isActive"].AsBool()) << step;
        EXPECT_EQ(Series(step)["numberOfPlayedMatches"].AsInt(), 0) << step;

        Play(30, true);
        EXPECT_EQ(Trophies(), step * 100) << step;
        EXPECT_TRUE(Series(step)["isActive"].AsBool()) << step;
        EXPECT_EQ(Series(step)["numberOfPlayedMatches"].AsInt(), 0) << step;
    }
}

TEST_F(LeagueSeries, APlayerAlreadyBeyondAStepHasWonItsSeries) {
    StartAt(650);
    for (const int step : {1, 5}) {
        EXPECT_TRUE(Series(step)["hasWon"].AsBool()) << step;
        EXPECT_FALSE(Series(step)["isActive"].AsBool()) << step;
    }
    EXPECT_EQ(Claim(1), "KVX-200");
    Play(30, true);
    EXPECT_EQ(Trophies(), 680);
}

}  // namespace
}  // namespace karvex::backend
