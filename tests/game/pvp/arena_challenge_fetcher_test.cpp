/*
 * Drives the arena challenge fetcher through its handler over a communication that holds requests
 * back, so a test decides when each one is answered and with what code. The fixture turns the
 * fetcher's six outcome signals into words in one string, which shows both what was reported and
 * in what order. Requests are answered in the order they were sent, and the progress request goes
 * out only once the metadata has been answered well. The tests fix which records survive a failure
 * in the full load, the progress refresh and the combined refresh, what disposal silences, and how
 * the wire's fields are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/json.h"
#include "game/metagame/handlers/arena_challenge_handler.h"
#include "game/pvp/arenachallenge/arena_challenge_data_fetcher.h"
#include "support/engine/engine_test.h"
#include "support/game/held_communication.h"

namespace karvex::pvp {
namespace {

constexpr const char* Done = "KVX-200";
constexpr const char* Broken = "KVX-500";

/// A ladder of `count` rounds, the last a bonus round that names a weapon, and a config whose entry costs `entryCost`.
JsonValue Metadata(int count, int entryCost) {
    JsonValue rounds = JsonValue::Array();
    for (int i = 0; i < count; ++i) {
        // The weapon's name is on the ordinary rounds too, so a weapon reward can only follow from
        // the bonus flag: with a count of 2, both rounds name it and only index 1 has the flag.
        rounds.Append(JsonValue::Object(
            {{"firstTierPrize", JsonValue::Object({{"weaponId", "Kestrel"}, {"tokens", 5}, {"gold", 100}})},
             {"isBonusRound", i == count - 1},
             {"energyRecharges", 1}}));
    }
    return JsonValue::Object({{"rounds", rounds},
                              {"config", JsonValue::Object({{"continueCosts", JsonValue::Array({10, 20})},
                                                            {"entryCost", entryCost},
                                                            {"freeEntryDelayInSeconds", 3600}})},
                              {"rewardConfig", JsonValue::Object({{"alwaysRewardsEnergy", true}})}});
}

// The round counts from zero and the entry is in Unix seconds: a `round` of 1 is read back as
// round number 2.
JsonValue Progress(int round, std::int64_t entry) {
    return JsonValue::Object(
        {{"currentRoundIndex", round}, {"currentlyInChallenge", true}, {"lastEntryTimeUnix", entry}});
}

class ArenaChallengeFetcher : public ::testing::Test {
protected:
    ArenaChallengeFetcher() {
        // Each word ends in a space, so a sequence compares as plain text: a failed refresh
        // followed by a good one reads "progress-failed progress ".
        fetcher.FetchSucceeded.Subscribe(&events, [this] { heard += "fetched "; });
        fetcher.FetchFailed.Subscribe(&events, [this] { heard += "fetch-failed "; });
        fetcher.UpdateProgressDataSucceeded.Subscribe(&events, [this] { heard += "progress "; });
        fetcher.UpdateProgressDataFailed.Subscribe(&events, [this] { heard += "progress-failed "; });
        fetcher.UpdateMetadataAndProgressDataSucceeded.Subscribe(&events, [this] { heard += "all "; });
        fetcher.UpdateMetadataAndProgressDataFailed.Subscribe(&events, [this] { heard += "all-failed "; });
    }

    /// Answers the next request that waits, which must go to `route`.
    void Answer(const std::string& route, const char* code, JsonValue members = JsonValue::Object()) {
        // A fatal assertion leaves only this helper, not the test that called it. It still has to
        // come first, since it keeps the index below within the list.
        ASSERT_LT(answered, server.held.size()) << "nothing asked for " << route;
        EXPECT_EQ(server.held[answered].route, "metagame.arenaChallengeHandler." + route);
        // Answering can make the fetcher send its next request at once, which then waits behind
        // this one. The counter has already moved on by then, because the argument is evaluated
        // before the call.
        server.Answer(answered++, code, std::move(members));
    }

    /// A full load that succeeds with `rounds` rounds and the run at `round`.
    void Load(int rounds, int round) {
        fetcher.Fetch();
        Answer("getMetadata", Done, Metadata(rounds, 50));
        Answer("getPlayerProgress", Done, Progress(round, 1'700'000'000));
    }

    TestEngine engine;
    // The handler refers to the server and the fetcher to the handler, so the three must be
    // declared in this order.
    metagame::HeldCommunication server;
    metagame::ArenaChallengeHandler handler{server};
    ArenaChallengeDataFetcher fetcher{handler};
    Tracked events;
    std::string heard;
    // Index in `server.held` of the first request without an answer. Answered requests stay in
    // that list, so the index only grows.
    std::size_t answered = 0;
};

TEST_F(ArenaChallengeFetcher, AFullLoadStoresNothingUnlessBothAnswersArriveAndAFailedOneKeepsTheLast) {
    fetcher.Fetch();
    Answer("getMetadata", Done, Metadata(3, 50));
    // The metadata for 3 rounds has arrived well by now, yet the failed progress must keep it from
    // showing: all the getters below still give null.
    Answer("getPlayerProgress", Broken);
    EXPECT_EQ(heard, "fetch-failed ");
    EXPECT_FALSE(fetcher.IsDataFetched());
    EXPECT_EQ(fetcher.ArenaChallengeRoundDataList(), nullptr);
    EXPECT_EQ(fetcher.ArenaChallengeConfigData(), nullptr);
    EXPECT_EQ(fetcher.ArenaChallengeProgressData(), nullptr);

    heard.clear();
    Load(3, 1);
    EXPECT_EQ(heard, "fetched ");
    ASSERT_TRUE(fetcher.IsDataFetched());
    ASSERT_NE(fetcher.ArenaChallengeRoundDataList(), nullptr);
    EXPECT_EQ(fetcher.ArenaChallengeRoundDataList()->size(), 3u);
    EXPECT_EQ(fetcher.ArenaChallengeConfigData()->entryCost, 50);
    EXPECT_TRUE(fetcher.ArenaChallengeRewardConfigData()->alwaysRewardsEnergy);
    EXPECT_EQ(fetcher.ArenaChallengeProgressData()->CurrentRoundNumber(), 2);

    // Either request of a later load failing leaves the earlier records and the flag.
    for (const bool metadataFails : {true, false}) {
        heard.clear();
        fetcher.Fetch();
        if (metadataFails) {
            // A failed metadata answer ends the load, so no progress request follows. If one did,
            // the next pass would find the wrong route waiting.
            Answer("getMetadata", Broken);
        } else {
            // 7 rounds and a cost of 90 differ from the stored 3 and 50, so metadata stored before
            // its progress arrived would show in the checks below.
            Answer("getMetadata", Done, Metadata(7, 90));
            Answer("getPlayerProgress", Broken);
        }
        EXPECT_EQ(heard, "fetch-failed ") << metadataFails;
        EXPECT_TRUE(fetcher.IsDataFetched());
        EXPECT_EQ(fetcher.ArenaChallengeRoundDataList()->size(), 3u);
        EXPECT_EQ(fetcher.ArenaChallengeConfigData()->entryCost, 50);
        EXPECT_EQ(fetcher.ArenaChallengeProgressData()->currentRoundIndex, 1);
    }
}

TEST_F(ArenaChallengeFetcher, TheRefreshesReplaceWhatArrivedAndNeverTouchTheFullLoad) {
    Load(3, 1);
    heard.clear();

    fetcher.UpdateProgressData();
    Answer("getPlayerProgress", Broken);
    EXPECT_EQ(fetcher.ArenaChallengeProgressData()->currentRoundIndex, 1);
    fetcher.UpdateProgressData();
    Answer("getPlayerProgress", Done, Progress(2, 1'700'000'000));
    EXPECT_EQ(fetcher.ArenaChallengeProgressData()->currentRoundIndex, 2);
    EXPECT_EQ(heard, "progress-failed progress ");

    // The new ladder stays when the progress after it fails; the old progress stays with it.
    heard.clear();
    fetcher.UpdateMetadataAndProgressData();
    Answer("getMetadata", Done, Metadata(5, 80));
    Answer("getPlayerProgress", Broken);
    EXPECT_EQ(heard, "all-failed ");
    EXPECT_EQ(fetcher.ArenaChallengeRoundDataList()->size(), 5u);
    EXPECT_EQ(fetcher.ArenaChallengeConfigData()->entryCost, 80);
    EXPECT_EQ(fetcher.ArenaChallengeProgressData()->currentRoundIndex, 2);

    heard.clear();
    fetcher.UpdateMetadataAndProgressData();
    // The refresh stops at this failure and keeps the 5 rounds. The one after it brings 4 rounds
    // and round index 3, and reports success.
    Answer("getMetadata", Broken);
    EXPECT_EQ(fetcher.ArenaChallengeRoundDataList()->size(), 5u);
    fetcher.UpdateMetadataAndProgressData();
    Answer("getMetadata", Done, Metadata(4, 60));
    Answer("getPlayerProgress", Done, Progress(3, 1'700'000'000));
    EXPECT_EQ(heard, "all-failed all ");
    EXPECT_EQ(fetcher.ArenaChallengeRoundDataList()->size(), 4u);
    EXPECT_EQ(fetcher.ArenaChallengeProgressData()->currentRoundIndex, 3);
    EXPECT_TRUE(fetcher.IsDataFetched());
}

TEST_F(ArenaChallengeFetcher, DisposingSilencesTheFullLoadOnlyAndKeepsTheRecords) {
    Load(3, 1);
    fetcher.Dispose();
    heard.clear();

    // One failing and one succeeding full load both pass without a word after disposal. The
    // requests still go out and take their answers; only the signals of the full load are quiet,
    // while the two refreshes go on reporting.
    fetcher.Fetch();
    Answer("getMetadata", Broken);
    fetcher.Fetch();
    Answer("getMetadata", Done, Metadata(3, 50));
    Answer("getPlayerProgress", Done, Progress(2, 1'700'000'000));
    fetcher.UpdateProgressData();
    Answer("getPlayerProgress", Done, Progress(2, 1'700'000'000));
    fetcher.UpdateMetadataAndProgressData();
    Answer("getMetadata", Broken);
    EXPECT_EQ(heard, "progress all-failed ");
    EXPECT_EQ(fetcher.ArenaChallengeRoundDataList()->size(), 3u);
}

TEST_F(ArenaChallengeFetcher, TheRecordsReadTheWireAsTheServerSendsIt) {
    fetcher.Fetch();
    Answer("getMetadata", Done, Metadata(2, 50));
    Answer("getPlayerProgress", Done, Progress(0, 0));
    const auto& rounds = *fetcher.ArenaChallengeRoundDataList();
    // Both rounds name a weapon in their first tier; only the bonus round gives it.
    EXPECT_FALSE(rounds[0].HasWeaponReward());
    EXPECT_TRUE(rounds[1].HasWeaponReward());
    EXPECT_EQ(rounds[0].firstTierPrize.gold, 100);
    EXPECT_EQ(fetcher.ArenaChallengeConfigData()->continueCosts, (std::vector<int>{10, 20}));
    // Zero is read as the epoch itself and not as a missing time, and it converts back to 0
    // seconds.
    EXPECT_EQ(fetcher.ArenaChallengeProgressData()->lastEntryTime, DateTime::FromUnixSeconds(0));
    EXPECT_EQ(fetcher.ArenaChallengeProgressData()->lastEntryTime.ToUnixSeconds(), 0);
}

}  // namespace
}  // namespace karvex::pvp
