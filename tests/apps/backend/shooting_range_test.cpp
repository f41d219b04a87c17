#include "framework/net/socket/pelorn_client_wrapper.h"
#include "support/engine/engine_test.h"
#include "support/framework/stand_in_socket.h"

#include "backend/backend.h"
#include "engine/http/http.h"

namespace karvex::backend {
namespace {

constexpr const char* UserId = "5a1f0c3e-2a4d-4c5e-9f10-0a1b2c3d4e5f";

/// A player with 100 gems on a stand-in of its own, which is kept in a data folder so that it can be launched again.
class StandInShootingRange : public StandInSocketTest {
protected:
    // Runs after the default values of the fields below are set, so the first launch uses the
    // default id and folder.
    StandInShootingRange() { Launch(true); }

    // With `create` false no player is posted: the authentication then has to find the one that an
    // earlier launch left in the same folder. Both paths end authenticated, so a test can ask for
    // the player's state at once.
    void Launch(bool create) {
        StartStandIn(
            Options{.dataFolder = DataPath() / folder, .clock = [this] { return DateTime(Clock().UtcTicks()); }});
        if (create) {
            JsonValue player = JsonValue::Object({{"userId", userId}, {"gems", 100}, {"xpLevel", 1}});
            // Left out when 0, so that the server picks the time itself.
            if (createdAt != 0) player.Set("createdAt", createdAt);
            const auto transfer =
                http::Send({.method = "POST",
                            .url = server->Url(Host::Game) + "player/create",
                            .body = JsonValue::Object({{"profile", JsonValue::Object({{"player", player}})}}).Dump()});
            // The creation has to finish before the socket authenticates as that player.
            StepUntil([&] { return transfer->IsDone(); });
        }
        EXPECT_EQ(Ask("playerHandler.authenticate", JsonValue::Object({{"userId", userId}}).Dump())["code"].AsString(),
                  "KVX-200");
    }

    // Takes the body as JSON text, so that tests can write it as a raw string; it hides the base
    // class's method of the same name, hence the qualified call.
    JsonValue Ask(const std::string& action, const std::string& body = "{}") {
        return StandInSocketTest::Ask(action, JsonValue::Parse(body));
    }

    JsonValue Range(const std::string& action, const std::string& body = "{}") {
        return Ask("shootingRangeChallengeHandler." + action, body);
    }

    /// The next shots draw targets of these types.
    void Draw(std::vector<std::string> types) {
        // Replaces the whole list kept for the current `userId`, so call it after changing that
        // id. The types are used in order, one a shot: {"gold", "loss"} wins the next shot and
        // loses the one after.
        server->WithWorld([&](World& world) {
            JsonValue list = JsonValue::Array();
            for (const std::string& type : types) list.Append(type);
            world.records["shootingRangeDraws"][userId] = list;
        });
    }

    // Read through the profile route, not from the world, so it is the balance that a client is
    // told.
    int Gems() { return Ask("playerHandler.getPlayerProfile")["profile"]["player"]["gems"].AsInt(); }

    std::string userId = UserId;
    std::string folder = "backend";
    /// Unix seconds; 0 leaves it to the stand-in's clock.
    std::int64_t createdAt = 0;
};

TEST_F(StandInShootingRange, ARunIsChargedPlayedLostContinuedAndCollectedOnce) {
    const JsonValue rounds = Range("getRounds");
    ASSERT_EQ(rounds["code"].AsString(), "KVX-200");
    const int count = static_cast<int>(rounds["roundList"]["rounds"].Size());
    // The win in round 1 must leave rounds to play, or the loss that follows could not happen in
    // the same run.
    ASSERT_GE(count, 4);
    EXPECT_EQ(rounds["roundList"]["rounds"].At(0)["number"].AsInt(), 1);
    EXPECT_TRUE(rounds["shootingRangeChallenge"]["hasFreeChallenge"].AsBool()) << "the first start is free";

    JsonValue start = Range("startChallenge", R"({"useAds": false})");
    ASSERT_EQ(start["code"].AsString(), "KVX-200");
    EXPECT_EQ(start["hardCurrencyCost"].AsInt(), 0);
    EXPECT_EQ(start["shootingRangeChallenge"]["currentRoundNumber"].AsInt(), 1);
    EXPECT_EQ(Range("startChallenge")["code"].AsString(), "KVX-200") << "an interrupted run goes on";

    // Wins round 1 and loses round 2, which leaves both a prize and a waiting loss to test.
    Draw({"gold", "loss"});
    const JsonValue won = Range("chooseTarget");
    const JsonValue& data = won["chooseTargetData"];
    EXPECT_EQ(data["targets"].At(static_cast<std::size_t>(data["chosenTargetIndex"].AsInt()))["type"].AsString(),
              "gold");
    EXPECT_EQ(won["shootingRangeChallenge"]["currentRoundNumber"].AsInt(), 2);
    EXPECT_GT(won["shootingRangeChallenge"]["accumulatedPrizes"]["gold"].AsInt64(), 0);
    const JsonValue lost = Range("chooseTarget");
    EXPECT_TRUE(lost["shootingRangeChallenge"]["isOnLoseChallenge"].AsBool());
    EXPECT_EQ(Range("chooseTarget")["code"].AsString(), "KVX-SRC-006") << "no shot while a loss waits";
    EXPECT_EQ(Range("startChallenge")["code"].AsString(), "KVX-SRC-005");
    EXPECT_EQ(Range("giveUp")["code"].AsString(), "KVX-SRC-008");

    // Taken from the losing answer, before the continue, to check that the price shown is the
    // price charged.
    const int continueCost = lost["shootingRangeChallenge"]["continueCost"].AsInt();
    const JsonValue resumed = Range("continueChallengeAfterLose", R"({"useAds": false})");
    ASSERT_EQ(resumed["code"].AsString(), "KVX-200");
    EXPECT_EQ(resumed["hardCurrencyCost"].AsInt(), continueCost);
    EXPECT_EQ(Gems(), 100 - continueCost);
    EXPECT_EQ(resumed["shootingRangeChallenge"]["currentRoundNumber"].AsInt(), 2) << "the lost round is played again";
    EXPECT_EQ(resumed["shootingRangeChallenge"]["accumulatedPrizes"]["cashBackGems"].AsInt(), continueCost * 2)
        << "what the whole ladder would give back, as the run goes";
    // No loss waits any longer, so a second continue is refused and charges nothing; the final
    // balance below counts one continue only.
    EXPECT_EQ(Range("continueChallengeAfterLose", R"({"useAds": false})")["code"].AsString(), "KVX-SRC-013");

    // The confirmation is tried in three states: during the run (010), after giving up but before
    // collecting (011), and after collecting, when it succeeds.
    EXPECT_EQ(Range("confirmCollectPrizes")["code"].AsString(), "KVX-SRC-010");
    const JsonValue gaveUp = Range("giveUp");
    EXPECT_TRUE(gaveUp["shootingRangeChallenge"]["isOnCollectPrizes"].AsBool());
    const std::int64_t gold = gaveUp["shootingRangeChallenge"]["prizesToCollect"]["gold"].AsInt64();
    EXPECT_GT(gold, 0);
    EXPECT_EQ(gaveUp["shootingRangeChallenge"]["prizesToCollect"]["gems"].AsInt(),
              gaveUp["shootingRangeChallenge"]["accumulatedPrizes"]["gems"].AsInt())
        << "a run given up gives no diamonds back";
    EXPECT_EQ(Range("confirmCollectPrizes")["code"].AsString(), "KVX-SRC-011") << "not before the collection";

    const auto goldOf = [&] { return Ask("playerHandler.getPlayerProfile")["profile"]["player"]["gold"].AsInt64(); };
    // Read after giving up and before collecting, so that the difference is the collection alone.
    const std::int64_t before = goldOf();
    EXPECT_TRUE(Range("collectPrizes")["shootingRangeChallenge"]["prizesToCollect"]["collected"].AsBool());
    // Restarts the server on the same folder without creating the player again, so what follows
    // comes from saved state.
    Launch(false);
    EXPECT_TRUE(Range("getChallenge")["shootingRangeChallenge"]["prizesToCollect"]["collected"].AsBool())
        << "kept across a relaunch";
    const JsonValue again = Range("collectPrizes");
    EXPECT_EQ(again["code"].AsString(), "KVX-SRC-009") << "a second collection is refused, as every second claim";
    EXPECT_EQ(goldOf(), before + gold) << "and pays nothing more";
    server->WithWorld([&](World& world) {
        EXPECT_EQ(world.claims.ClaimsOf(userId, "shootingRange:").size(), 1u) << "the collection is one of the claims";
    });
    const JsonValue done = Range("confirmCollectPrizes");
    EXPECT_FALSE(done["shootingRangeChallenge"]["isOnCollectPrizes"].AsBool());

    const JsonValue paid = Range("startChallenge", R"({"useAds": false})");
    EXPECT_EQ(paid["hardCurrencyCost"].AsInt(), paid["shootingRangeChallenge"]["startChallengeCost"].AsInt())
        << "the second start of the day is paid";
    // Both charges come out of the initial 100: the one continue and this second start. The first
    // start took nothing.
    EXPECT_EQ(Gems(), 100 - continueCost - paid["hardCurrencyCost"].AsInt());
}

TEST_F(StandInShootingRange, AWholeLadderGivesTheContinuesDiamondsBackDoubled) {
    const auto count = static_cast<int>(Range("getRounds")["roundList"]["rounds"].Size());
    Range("startChallenge");
    std::vector<std::string> draws{"loss"};
    // One loss and then a win for each round makes count + 1 draws: with 10 rounds, 11 draws.
    draws.insert(draws.end(), static_cast<std::size_t>(count), "gold");
    Draw(draws);
    Range("chooseTarget");
    const int cost = Range("continueChallengeAfterLose", R"({"useAds": false})")["hardCurrencyCost"].AsInt();
    ASSERT_GT(cost, 0);
    JsonValue last;
    // The loss came in round 1, which is played again after the continue, so it still takes
    // `count` wins to finish.
    for (int round = 1; round <= count; ++round) last = Range("chooseTarget");
    const JsonValue& state = last["shootingRangeChallenge"];
    ASSERT_TRUE(state["wonChallenge"].AsBool());
    EXPECT_EQ(state["accumulatedPrizes"]["cashBackGems"].AsInt(), cost * 2);
    // The cash back is kept apart from the accumulated gems and joins them only in what is to be
    // collected: 3 gems won and a continue of 5 would give 3 + 10 = 13.
    EXPECT_EQ(state["prizesToCollect"]["gems"].AsInt(), state["accumulatedPrizes"]["gems"].AsInt() + cost * 2);
}

TEST_F(StandInShootingRange, CollectedGoldIsPaidAtTheGamesSoftCurrencyFactorOfTheTopRegion) {
    const auto goldOf = [&] { return Ask("playerHandler.getPlayerProfile")["profile"]["player"]["gold"].AsInt64(); };
    // The game doubles soft currency from its fifth progress tier, the top region 4 counted from 0, and mirrors the
    // collection at that factor: the server's balance must follow it, or the next read of the profile takes it back.
    const struct {
        // The cases sit on both sides of the threshold: region 3 still pays once, 4 pays double,
        // and each further region doubles again, so 6 pays 2 * 2 * 2 = 8 times.
        int topRegion;
        std::int64_t factor;
    } cases[] = {{0, 1}, {3, 1}, {4, 2}, {6, 8}};
    // Each case plays a whole run and confirms its collection, so that the next can start. Only
    // the first start is free; the others are paid from the player's 100 gems.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.topRegion);
        // Set on the world itself: the campaign that this world ships has three regions, fewer than the factor needs.
        server->WithWorld([&](World& world) { world.players.at(userId).info.topRegion = test.topRegion; });
        // The draws can be set before the start: they wait in the world's records until a shot is
        // taken.
        Draw({"gold"});
        Range("startChallenge", R"({"useAds": false})");
        Range("chooseTarget");
        const JsonValue stopped = Range("giveUp");
        // The amount shown is before the factor, which is applied on payment: 50 gold shown in
        // region 6 adds 400 to the balance.
        const std::int64_t gold = stopped["shootingRangeChallenge"]["prizesToCollect"]["gold"].AsInt64();
        ASSERT_GT(gold, 0);
        const std::int64_t before = goldOf();
        ASSERT_EQ(Range("collectPrizes")["code"].AsString(), "KVX-200");
        EXPECT_EQ(goldOf(), before + gold * test.factor);
        ASSERT_EQ(Range("confirmCollectPrizes")["code"].AsString(), "KVX-200");
    }
}

TEST_F(StandInShootingRange, AVideoStartLeavesTheRunsVideoContinueWhichThenWaitsItsHours) {
    // This first run only uses up the day's free start; confirming its loss ends it, so the next
    // start has to be paid for by gems or a video.
    Range("startChallenge");
    Draw({"loss"});
    Range("chooseTarget");
    Range("confirmLosePrizes");
    const JsonValue byVideo = Range("startChallenge", R"({"useAds": true})");
    ASSERT_EQ(byVideo["code"].AsString(), "KVX-200");
    EXPECT_EQ(byVideo["hardCurrencyCost"].AsInt(), 0) << "the day's free start is spent; a video pays this one";
    // 0 means that no wait has been set: the video start has not touched the video continue.
    EXPECT_EQ(byVideo["shootingRangeChallenge"]["unixFreeContinueAt"].AsInt64(), 0);

    Draw({"loss"});
    EXPECT_EQ(Range("chooseTarget")["shootingRangeChallenge"]["continueCount"].AsInt(), 0)
        << "the lose popup offers the video: no continue yet, no wait";
    // Taken just before the continue, since the wait is compared to the exact second with the
    // server's answer, which reads the same test clock.
    const std::int64_t now = DateTime(Clock().UtcTicks()).ToUnixSeconds();
    const JsonValue watched = Range("continueChallengeAfterLose", R"({"useAds": true})");
    ASSERT_EQ(watched["code"].AsString(), "KVX-200") << "a video start is no video continue";
    EXPECT_EQ(watched["hardCurrencyCost"].AsInt(), 0);
    const JsonValue& state = watched["shootingRangeChallenge"];
    EXPECT_EQ(state["freeContinueRound"].AsInt(), 1) << "the round the free continue was used in";
    EXPECT_EQ(state["unixFreeContinueAt"].AsInt64(), now + 24 * 3600) << "a day's wait, as the rules say";
    EXPECT_EQ(Gems(), 100);

    Draw({"loss"});
    Range("chooseTarget");
    EXPECT_EQ(Range("continueChallengeAfterLose", R"({"useAds": true})")["code"].AsString(), "KVX-SRC-017")
        << "one video continue a run";
    // Ends the run, so that the next start opens a new one and the refusal there comes from the
    // day's wait, not from the limit of one a run.
    Range("confirmLosePrizes");

    Range("startChallenge", R"({"useAds": true})");
    Draw({"loss"});
    Range("chooseTarget");
    EXPECT_EQ(Range("continueChallengeAfterLose", R"({"useAds": true})")["code"].AsString(), "KVX-SRC-017")
        << "the next run's video waits out the day";
    // The loss still waits while the clock moves, so the same request that was just refused can be
    // repeated.
    Clock().Advance(24 * 3600);
    const JsonValue later = Range("continueChallengeAfterLose", R"({"useAds": true})");
    EXPECT_EQ(later["code"].AsString(), "KVX-200") << "and comes once the day is over";
    // The continue has put the run back in play, so this start finds it unfinished and resumes it.
    EXPECT_EQ(Range("startChallenge")["shootingRangeChallenge"]["startedWithRestoreFromInterruption"].AsBool(), true)
        << "a start that resumes the run says so";
    EXPECT_FALSE(byVideo["shootingRangeChallenge"]["startedWithRestoreFromInterruption"].AsBool());
}

TEST_F(StandInShootingRange, TooFewGemsAreRefusedWithTheChallengesCodes) {
    Range("startChallenge");
    Draw({"loss"});
    Range("chooseTarget");
    Range("confirmLosePrizes");
    // Lowered only after the free start is spent, so that the next start has a price that one gem
    // cannot meet.
    server->WithWorld([](World& world) { world.FindPlayer(UserId)->info.gems = 1; });
    EXPECT_EQ(Range("startChallenge")["code"].AsString(), "KVX-SRC-003");
    // The refused start opened no run, so there is no current round to ask about.
    EXPECT_EQ(Range("getNumberOfTargetsOnCurrentRound")["code"].AsString(), "KVX-SRC-015");
    EXPECT_EQ(Gems(), 1);
}

TEST_F(StandInShootingRange, TheSameWorldDrawsTheSameShotsWhateverThePlayersIdsAre) {
    // The game makes up its user id at random; a seeded world must still play one run the same way each time.
    const auto firstRun = [&] {
        std::vector<std::string> drawn;
        EXPECT_EQ(Range("startChallenge", R"({"useAds": false})")["code"].AsString(), "KVX-200");
        // At most eight shots; a loss or the end of the run stops it sooner, so the length of the
        // list is part of what is compared.
        for (int shot = 0; shot < 8; ++shot) {
            const JsonValue answer = Range("chooseTarget");
            const JsonValue& data = answer["chooseTargetData"];
            const JsonValue& target = data["targets"].At(static_cast<std::size_t>(data["chosenTargetIndex"].AsInt()));
            // Type and amount together, such as "gold 50", so a run that differs only in amounts
            // is noticed too.
            drawn.push_back(target["type"].AsString() + " " + std::to_string(target["amount"].AsInt()));
            if (answer["shootingRangeChallenge"]["isOnLoseChallenge"].AsBool() ||
                !answer["shootingRangeChallenge"]["isOnChallenge"].AsBool())
                break;
        }
        return drawn;
    };
    // One fixed creation time for all the players, so that they differ in nothing but their ids.
    createdAt = 1736942400;
    Launch(true);
    const std::vector<std::string> drawn = firstRun();
    // Without this, runs that drew nothing would compare equal and prove nothing.
    ASSERT_FALSE(drawn.empty());
    for (const char* other : {"0b7e52d1-93c4-4f0a-8d2e-6c1f5a9b3e70", "c3d9a8f2-1e6b-4a57-b0c4-7d2e9f8a6b15"}) {
        userId = other;
        // A folder of its own gives each player a fresh world, with no run, spent start or draws
        // left by the one before.
        folder = other;
        Launch(true);
        EXPECT_EQ(firstRun(), drawn) << other;
    }
}

}  // namespace
}  // namespace karvex::backend
