#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "backend/routes/pvp_hub.h"
#include "backend/world.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "support/engine/engine_test.h"
#include "support/framework/stand_in_socket.h"

namespace karvex::backend {
namespace {

constexpr const char* UserId = "3f6c2b8e-7a41-4d0c-9e5b-51a8c2d7f064";

/// The league routes of one player, whose matches end as the match server would report them.
class LeagueSeries : public StandInSocketTest {
protected:
    LeagueSeries() {
        StartStandIn(ShippedOptions());
        server->WithWorld([](World& world) {
            Player player;
            player.info.userId = UserId;
            player.info.publicId = "league-1";
            world.players.emplace(UserId, player);
        });
        EXPECT_EQ(Ask("playerHandler.authenticate", JsonValue::Object({{"userId", UserId}}))["code"].AsString(),
                  "KVX-200");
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
    EXPECT_EQ(Claim(1), "KVX-409");
    server->WithWorld([](World& world) {
        EXPECT_EQ(world.claims.ClaimsOf(UserId), std::vector<std::string>{"leagueRewards:league-1"})
            << "the reward is one of the claims";
    });

    // Won, the step no longer holds anyone; a step without a series never did.
    Play(30, true);
    EXPECT_EQ(Trophies(), 130);
    EXPECT_EQ(Series(2)["type"].AsInt(), 0);
    EXPECT_FALSE(Series(2)["isActive"].AsBool());
}

TEST_F(LeagueSeries, ACollectedRewardShowsTheGoldItGaveWithTheMultiplierOfItsCollection) {
    StartAt(30);
    std::int64_t goldBefore = 0;
    server->WithWorld([&](World& world) { goldBefore = world.players.at(UserId).info.gold; });
    const JsonValue answer = Ask("arenaProgressRewardsHandler.collectLeagueReward",
                                 JsonValue::Object({{"rewardId", "league-0"}, {"softMultiplier", 2}}));
    ASSERT_EQ(answer["code"].AsString(), "KVX-200");
    // The first step's reward is 250 gold and 5 PvP coins; doubled, the gold is 500.
    const JsonValue expected = JsonValue::Object({{"gold", 500}, {"gems", 0}, {"tokens", 5}});
    EXPECT_EQ(answer["leagueReward"]["collectedReward"]["currency"].Dump(), expected.Dump());
    EXPECT_EQ(answer["leagueReward"]["reward"]["currency"]["gold"].AsInt64(), 250) << "the track keeps its base";
    server->WithWorld([&](World& world) { EXPECT_EQ(world.players.at(UserId).info.gold - goldBefore, 500); });
    const JsonValue first = Metadata()["leagueRewards"].Items().front();
    EXPECT_TRUE(first["hasCollected"].AsBool());
    EXPECT_EQ(first["collectedReward"]["currency"].Dump(), expected.Dump()) << "a later reading shows the same";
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

// A power leaderboard's own row carries the league that the hub shows: the trophies of now, and a step that a promotion
// series still guards not yet reached.
TEST_F(LeagueSeries, APowerLeaderboardsOwnRowHasTheLeagueOfTheHub) {
    server->WithWorld([](World& world) { world.players.at(UserId).GrantWeapon("Badger"); });
    const auto hub = [&] { return Ask("leagueHandler.fetchPlayerLeagueInfo")["playerInfo"]["currentLeague"].AsInt(); };
    const auto row = [&] {
        const JsonValue answer =
            Ask("powerLeaderboardsHandler.getLeaderboard",
                JsonValue::Object({{"leaderboardKind", "bestWeaponPower"}, {"leaderboardScope", "global"}}));
        return answer["leaderboard"]["player"]["currentLeague"].AsInt();
    };
    // Far beyond the first steps, and then held at a guarded step with its series to play.
    StartAt(650);
    EXPECT_GT(hub(), 1);
    EXPECT_EQ(row(), hub());
    StartAt(90);
    Play(30, true);
    ASSERT_EQ(Trophies(), 100);
    EXPECT_EQ(row(), hub());
}

/// The player's place among those who have played the arena: one more than those with more trophies, whoever ties him
/// or has no arena state left out, and following the trophies as they change, in the same change too.
// A match moves the player's arena score, and his squad's with it, as it ends: a member who never looks at a ranking
// again still counts for his squad's place in the week.
TEST_F(LeagueSeries, AMatchsTrophiesCountAtOnceForThePlayersAndHisSquadsArenaScore) {
    StartAt(500);
    const JsonValue made = server->RunScript(JsonValue::Parse(std::string(R"([
        {"addPlayer": {"name": "Greta", "scores": {"arena": 200}}},
        {"addClan": {"name": "Night Owls", "owner": "Greta", "members": [")") +
                                                              UserId + R"("]}}])"));
    const std::string clan = made.At(1).ToText();
    const auto scores = [&] {
        std::pair<std::int64_t, std::int64_t> both;
        server->WithWorld([&](World& world) {
            both = {world.rankings.Score(UserId, "arena").value_or(0),
                    world.rankings.ClanScore(clan, "arena").value_or(0)};
        });
        return both;
    };
    Play(35, true);
    EXPECT_EQ(scores(), std::make_pair(std::int64_t{535}, std::int64_t{735}));
    // Down to no trophy, he has no place, and the squad has only the owner's points.
    Play(-600, false);
    EXPECT_EQ(scores(), std::make_pair(std::int64_t{0}, std::int64_t{200}));
}

TEST_F(LeagueSeries, ThePlaceIsTheOneTheRankingShowsAsTheTrophiesChange) {
    StartAt(500);
    const auto place = [&] {
        return server->ActAs(UserId, "metagame.leagueHandler.fetchPlayerLeagueInfo")["playerInfo"]["rank"].AsInt();
    };
    // The ranking screen's own line, which the hub's button must agree with.
    const auto shown = [&] {
        const JsonValue around = server->ActAs(UserId, "metagame.rankingsHandler.getAround",
                                               JsonValue::Object({{"kind", "arena"}, {"scope", "global"}}));
        return around.Contains("player") ? around["player"]["rank"].AsInt() : 0;
    };
    const std::vector<std::tuple<std::string, int>> others{{"more", 800}, {"equal", 500}, {"fewer", 300}};
    server->WithWorld([&](World& world) {
        for (const auto& [name, trophies] : others) {
            Player player;
            player.info.userId = name + "-user";
            player.info.publicId = name;
            world.players.emplace(player.info.userId, player);
            world.rankings.SetScore(player.info.userId, "arena", trophies);
        }
        // Trophies that are not the arena's count for nothing.
        Player away;
        away.info.userId = "away-user";
        away.features["wallet"] = JsonValue::Object({{"trophies", 9000}});
        world.players.emplace(away.info.userId, away);
    });
    // Of equal trophies, the player who joined first stands first, on the button as in the ranking.
    EXPECT_EQ(place(), 2);
    EXPECT_EQ(shown(), 2);

    server->WithWorld([](World& world) { world.rankings.SetScore("fewer-user", "arena", 501); });
    EXPECT_EQ(place(), 3);
    EXPECT_EQ(shown(), 3);
    StartAt(800);
    EXPECT_EQ(place(), 1);
    EXPECT_EQ(shown(), 1);
    StartAt(799);
    EXPECT_EQ(place(), 2);
    EXPECT_EQ(shown(), 2);

    // Without a trophy he has no place, on either.
    StartAt(0);
    EXPECT_EQ(place(), 0);
    EXPECT_EQ(shown(), 0);
}

}  // namespace
}  // namespace karvex::backend
