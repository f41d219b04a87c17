/*
 * Plays the arena challenge over the socket against a server started in the test, as one player
 * with 100 gems. Entries, continues and payouts go through the routes, while match results are
 * recorded directly in the server's world. Gems, run state and clock carry over from step to step
 * within a test, so the order of the calls is part of what is checked. Prizes and energy are
 * compared with the served metadata, while fees, continue costs and round counts are written out
 * as numbers.
 */
#include "backend/routes/arena_challenge.h"
#include "backend/backend.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "support/engine/engine_test.h"
#include "support/framework/stand_in_socket.h"

namespace karvex::backend {
namespace {

constexpr const char* UserId = "8c2a1f4e-1b1d-4c55-9d35-2f0d4c7e9a10";

/// The arena challenge's routes, as one player plays them over the socket.
class ArenaChallengeRoutes : public StandInSocketTest {
protected:
    // The player must be in the world before the sign-in. The check is an `EXPECT` because an
    // `ASSERT` returns from its function, which a constructor does not allow.
    ArenaChallengeRoutes() {
        StartStandIn(ShippedOptions());
        server->WithWorld([](World& world) {
            Player player;
            player.info.userId = UserId;
            player.info.publicId = "arena-1";
            player.info.gems = 100;
            world.players.emplace(UserId, player);
        });
        EXPECT_EQ(Ask("playerHandler.authenticate", JsonValue::Object({{"userId", UserId}}))["code"].AsString(),
                  "KVX-200");
    }

    JsonValue Act(const std::string& action) { return Ask("arenaChallengeHandler." + action); }
    std::string Code(const std::string& action) { return Act(action)["code"].AsString(); }
    JsonValue Progress() { return Act("getPlayerProgress"); }
    // Read from the world itself, so a balance check does not depend on what a route answers.
    int Gems() {
        int gems = 0;
        server->WithWorld([&](World& world) { gems = world.players.at(UserId).info.gems; });
        return gems;
    }
    /// A match's end, as the match server reports it.
    void Round(bool won, bool draw = false) {
        server->WithWorld([&](World& world) { RecordArenaChallengeRound(world, world.players.at(UserId), won, draw); });
    }
};

TEST_F(ArenaChallengeRoutes, TheLadderHasFiftyRoundsABonusEveryFifthAndTheJackpotLast) {
    const JsonValue metadata = Act("getMetadata");
    ASSERT_EQ(metadata["code"].AsString(), "KVX-200");
    const std::vector<JsonValue> rounds = metadata["rounds"].Items();
    ASSERT_EQ(rounds.size(), 50U);
    for (int i = 0; i < 50; ++i) {
        // Index 4 is round 5 and the first bonus; index 49 divides by 5 as well but is the
        // jackpot, which leaves nine bonus rounds.
        const bool bonus = (i + 1) % 5 == 0 && i < 49;
        EXPECT_EQ(rounds[i]["isBonusRound"].AsBool(), bonus) << i;
        // A weapon is offered on exactly the bonus rounds and the last one.
        EXPECT_EQ(!rounds[i]["firstTierPrize"]["weaponId"].AsString().empty(), bonus || i == 49) << i;
    }
    EXPECT_GT(rounds[49]["firstTierPrize"]["gold"].AsInt64(), rounds[48]["firstTierPrize"]["gold"].AsInt64());
    EXPECT_GE(metadata["config"]["continueCosts"].Size(), 1U);
}

TEST_F(ArenaChallengeRoutes, ARunIsEnteredFreeThenForItsFeeAndMovedOnlyByTheMatchesOfARunningRound) {
    Round(true);  // no run yet: nothing happens
    EXPECT_EQ(Progress()["currentRoundIndex"].AsInt(), 0);

    JsonValue start = Act("startChallenge");
    ASSERT_EQ(start["code"].AsString(), "KVX-200");
    EXPECT_EQ(start["gemsSpent"].AsInt(), 0) << "the first entry is free";
    EXPECT_EQ(Code("startChallenge"), "KVX-409") << "one run at a time";
    EXPECT_EQ(Code("collectPrizes"), "KVX-409") << "nothing won yet";

    // A draw climbs the ladder like a win, but as third place and for the second tier's prize.
    Round(true);
    Round(false, true);
    JsonValue progress = Progress();
    EXPECT_TRUE(progress["currentlyInChallenge"].AsBool());
    EXPECT_EQ(progress["currentRoundIndex"].AsInt(), 2);
    // The highest round finished, counted from 0, and so one behind the current index.
    EXPECT_EQ(progress["maxRoundIndex"].AsInt(), 1);
    EXPECT_EQ(progress["positions"].Dump(), "[1,3]");
    const JsonValue rounds = Act("getMetadata")["rounds"];
    EXPECT_EQ(progress["accumulatedCurrency"]["gold"].AsInt64(),
              rounds.At(0)["firstTierPrize"]["gold"].AsInt64() + rounds.At(1)["secondTierPrize"]["gold"].AsInt64());

    // Lost: the first continue is free, the next ones cost the listed prices; a lost run cannot be collected.
    Round(false);
    EXPECT_TRUE(Progress()["hasFailedLastRound"].AsBool());
    // This win must not count, as the run still stands on its lost round.
    Round(true);
    EXPECT_EQ(Progress()["currentRoundIndex"].AsInt(), 2) << "a lost round waits for its continue";
    EXPECT_EQ(Code("collectPrizes"), "KVX-409");
    EXPECT_EQ(Act("buyAndUseContinue")["gemsSpent"].AsInt(), 0);
    EXPECT_EQ(Code("buyAndUseContinue"), "KVX-409") << "no lost round to continue";
    Round(false);
    EXPECT_EQ(Act("buyAndUseContinue")["gemsSpent"].AsInt(), 20);
    // 100 less the one paid continue of 20.
    EXPECT_EQ(Gems(), 80);
    // The win, the draw and the two losses; the win before the run and the one during the lost
    // round are not counted.
    EXPECT_EQ(Act("getPlayerMatchAmount")["Count"].AsInt(), 4);

    // Giving up after won rounds pays what was won, and the next entry before the delay costs the fee.
    const std::int64_t gold = Progress()["accumulatedCurrency"]["gold"].AsInt64();
    const JsonValue collected = Act("collectPrizes");
    ASSERT_EQ(collected["code"].AsString(), "KVX-200");
    EXPECT_EQ(collected["currencyReward"]["gold"].AsInt64(), gold);
    EXPECT_FALSE(collected["isReceivingGemsBack"].AsBool()) << "only a completed run gives the diamonds back";
    progress = Progress();
    EXPECT_FALSE(progress["currentlyInChallenge"].AsBool());
    EXPECT_EQ(progress["currentRoundIndex"].AsInt(), 0);
    EXPECT_EQ(progress["accumulatedWeaponIds"].Size(), 0U);
    start = Act("startChallenge");
    EXPECT_EQ(start["gemsSpent"].AsInt(), 20);
    // 80 less the entry fee of 20.
    EXPECT_EQ(Gems(), 60);
    // Closes the run without a payout; while it was open, the next entry would be refused.
    EXPECT_EQ(Code("losePrizes"), "KVX-200");
    // A day and one second.
    Clock().Advance(86401);
    EXPECT_EQ(Act("startChallenge")["gemsSpent"].AsInt(), 0) << "free again once the delay has passed";
}

TEST_F(ArenaChallengeRoutes, ACompletedRunPaysItsWeaponsAndTwiceItsContinuesBack) {
    ASSERT_EQ(Code("startChallenge"), "KVX-200");
    Round(false);
    Act("buyAndUseContinue");  // free, yet counted at the first price
    Round(false);
    Act("buyAndUseContinue");  // 20
    for (int round = 0; round < 50; ++round) Round(true);
    const JsonValue progress = Progress();
    // One past the last index, 49: the ladder is finished.
    EXPECT_EQ(progress["currentRoundIndex"].AsInt(), 50);
    EXPECT_EQ(progress["accumulatedWeaponIds"].Size(), 10U) << "nine bonus rounds and the jackpot";
    // Read after the rounds and before the payout, so the difference is the payout alone.
    const int gems = Gems();
    const JsonValue collected = Act("collectPrizes");
    EXPECT_TRUE(collected["isReceivingGemsBack"].AsBool());
    // The continues count as 10 and 20 although the first cost nothing, so 60 gems come back.
    EXPECT_EQ(collected["currencyReward"]["gems"].AsInt(), 2 * (10 + 20));
    EXPECT_EQ(Gems(), gems + 2 * (10 + 20));
    EXPECT_EQ(collected["weaponRewards"].Size(), 10U);
    EXPECT_EQ(Progress()["completedChallengeCount"].AsInt(), 1);
}

TEST_F(ArenaChallengeRoutes, APaidEntryThePlayerCannotAffordIsRefusedAndChangesNothing) {
    // Uses up the free entry, so that the next one costs 20, more than the 5 gems left below.
    ASSERT_EQ(Code("startChallenge"), "KVX-200");
    EXPECT_EQ(Code("losePrizes"), "KVX-200");
    server->WithWorld([](World& world) { world.players.at(UserId).info.gems = 5; });
    EXPECT_NE(Code("startChallenge"), "KVX-200");
    EXPECT_FALSE(Progress()["currentlyInChallenge"].AsBool());
    EXPECT_EQ(Gems(), 5);
}

// The server keeps the arena's energy as the game does: the hub's game gives a round's energy once, over all runs; the
// older arena's game gives each run's rounds theirs anew.
TEST_F(ArenaChallengeRoutes, AWonRoundGivesItsEnergyAsTheArenaOfTheGameDoes) {
    // Reads the arena energy and empties it in one step, so each reading shows only what came in
    // since the last.
    const auto energy = [&] {
        int units = 0;
        server->WithWorld([&](World& world) {
            Energy& arena = world.players.at(UserId).energies["arena"];
            units = arena.energy;
            arena.energy = 0;  // spent again, so that the next grant shows below the maximum
            arena.startDate = world.UnixNow();
        });
        return units;
    };
    const auto run = [&] {
        Clock().Advance(86401);
        // Drops whatever is held before the rounds are played, so that the reading after the run
        // is the run's own grant.
        energy();
        EXPECT_EQ(Code("startChallenge"), "KVX-200");
        Round(true);
        Round(true);
        // Closes the run, without which the next `run` could not start one.
        EXPECT_EQ(Code("collectPrizes"), "KVX-200");
    };
    const JsonValue rounds = Act("getMetadata")["rounds"];
    const int twoRounds = rounds.At(0)["energyRecharges"].AsInt() + rounds.At(1)["energyRecharges"].AsInt();
    // With a sum of 0, a grant and no grant would look the same below.
    ASSERT_GT(twoRounds, 0);

    run();
    EXPECT_EQ(energy(), twoRounds) << "the first run gives its rounds' energy";
    run();
    EXPECT_EQ(energy(), 0) << "the hub's game gives those rounds no energy again";

    server->WithWorld([](World& world) {
        world.backendConfig.Set("PvpConfig",
                                JsonValue::Object({{"pvpRevamp", JsonValue::Object({{"enabled", false}})}}));
    });
    run();
    EXPECT_EQ(energy(), twoRounds) << "the older arena gives each run's rounds their energy";
    // A second run under the older rule shows that the grant repeats, and was not just one left
    // over from the switch.
    run();
    EXPECT_EQ(energy(), twoRounds);
    EXPECT_FALSE(Progress().Contains("energyGivenUpTo")) << "the server's own record";
}

}  // namespace
}  // namespace karvex::backend
