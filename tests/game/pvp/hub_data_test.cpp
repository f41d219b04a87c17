/*
 * Tests the data side of the PvP hub without opening its screens: batches of fetchers, the
 * conversion of server answers into game data, feature locks and the handlers that talk to the
 * server. Small fakes take the place of the fetchers, the league progress and the server link, so
 * a test decides what each of them answers and when. Their answers arrive inside the call that
 * triggers them, so results can be checked on the next line without waiting. The last test
 * publishes a backend section through the engine fixture and reads the configuration back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/fields.h"
#include "base/tracked.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/pvp/hub/data/arena_stats_handler.h"
#include "game/pvp/hub/data/data_fetcher_orchestrator.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/hub/data/pvp_config_service.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/leagues/league_utils.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "support/engine/engine_test.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

/// A fetcher that the test answers by hand, or at once from inside Fetch.
class ManualFetcher final : public app::IDataFetcher {
public:
    // None leaves a fetch open until the test reports by hand; the other two report before Fetch
    // returns.
    enum class Answer { None, Succeed, Fail };

    void Fetch() override {
        ++fetches;
        if (answer == Answer::Succeed) Succeed();
        if (answer == Answer::Fail) FetchFailed();
    }
    bool IsDataFetched() const override { return fetched; }
    // Merely counted. The fetcher can still report after it was disposed.
    void Dispose() override { ++disposals; }
    void Succeed() {
        // Set ahead of the event, so a listener that asks IsDataFetched while being told already
        // gets true.
        fetched = true;
        FetchSucceeded();
    }

    Answer answer = Answer::None;
    // Stays true once set: a later failure does not take it back.
    bool fetched = false;
    int fetches = 0;
    int disposals = 0;
};

// How often an orchestrator told its listeners that a batch had ended, split by result.
struct Outcome {
    int succeeded = 0;
    int failed = 0;
};

// Both listeners keep a reference to outcome, so it has to live for as long as the orchestrator
// can still report to them.
void Watch(DataFetcherOrchestrator& orchestrator, Outcome& outcome) {
    orchestrator.FetchSucceeded.Subscribe([&outcome] { ++outcome.succeeded; });
    orchestrator.FetchFailed.Subscribe([&outcome] { ++outcome.failed; });
}

TEST(DataFetcherOrchestrator, SucceedsOnlyWhenEveryFetcherHasReported) {
    DataFetcherOrchestrator orchestrator;
    ManualFetcher first;
    ManualFetcher second;
    orchestrator.RegisterDataFetcher(first);
    orchestrator.RegisterDataFetcher(second);
    Outcome outcome;
    Watch(orchestrator, outcome);

    orchestrator.Fetch();
    first.Succeed();
    // Fetched again by someone else during the batch: a second report of the same fetcher is not the other's.
    first.Succeed();
    // Two reports have come in for two fetchers, yet the batch stays open, since it needs one from
    // each.
    EXPECT_EQ(outcome.succeeded, 0);
    EXPECT_FALSE(orchestrator.IsDataFetched());
    EXPECT_TRUE(orchestrator.IsFetching());

    second.Succeed();
    EXPECT_EQ(outcome.succeeded, 1);
    EXPECT_TRUE(orchestrator.IsDataFetched());
    EXPECT_TRUE(orchestrator.IsAllDataFetched());
    EXPECT_FALSE(orchestrator.IsFetching());

    // Reports after the batch change nothing.
    second.Succeed();
    second.FetchFailed();
    EXPECT_EQ(outcome.succeeded, 1);
    EXPECT_EQ(outcome.failed, 0);
}

TEST(DataFetcherOrchestrator, FirstFailureEndsTheBatchAndKeepsTheLastOutcome) {
    DataFetcherOrchestrator orchestrator;
    ManualFetcher first;
    ManualFetcher second;
    first.answer = ManualFetcher::Answer::Succeed;
    second.answer = ManualFetcher::Answer::Succeed;
    orchestrator.RegisterDataFetcher(first);
    orchestrator.RegisterDataFetcher(second);
    Outcome outcome;
    Watch(orchestrator, outcome);

    // Both answer from inside Fetch: they count for the batch that is starting.
    orchestrator.Fetch();
    EXPECT_EQ(outcome.succeeded, 1);

    // The second fetcher stays silent this time, so the failure can come from the first alone, and
    // the batch has to end without waiting for the other.
    first.answer = ManualFetcher::Answer::Fail;
    second.answer = ManualFetcher::Answer::None;
    orchestrator.Fetch();
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_FALSE(orchestrator.IsFetching());
    // Still true from the first batch: a failed refetch does not withdraw the earlier success.
    EXPECT_TRUE(orchestrator.IsDataFetched());
    // The failure ended the batch, and the second fetcher was still asked.
    EXPECT_EQ(second.fetches, 2);
    first.FetchFailed();
    EXPECT_EQ(outcome.failed, 1);
}

TEST(DataFetcherOrchestrator, InvalidatingEndsABatchSilentlyAndRegisteringDuringOneIsIgnored) {
    DataFetcherOrchestrator orchestrator;
    ManualFetcher first;
    ManualFetcher late;
    orchestrator.RegisterDataFetcher(first);
    Outcome outcome;
    Watch(orchestrator, outcome);

    orchestrator.Fetch();
    // The batch has already started with the fetchers it knew, so one that comes now is turned
    // away and the count stays at 1.
    orchestrator.RegisterDataFetcher(late);
    EXPECT_EQ(orchestrator.FetcherCount(), 1u);
    // Neither listener is called for the ended batch, so code that waits on one of the two events
    // gets no answer from this.
    orchestrator.InvalidateCache();
    first.Succeed();
    first.FetchFailed();
    EXPECT_EQ(outcome.succeeded, 0);
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_FALSE(orchestrator.IsDataFetched());

    // A new batch counts afresh: the report of the ended batch is gone.
    orchestrator.Fetch();
    // The fetcher's own flag is already true from its earlier report, yet the batch waits. What
    // counts is a report made during the batch, not data that a fetcher holds.
    EXPECT_EQ(outcome.succeeded, 0);
    first.Succeed();
    EXPECT_EQ(outcome.succeeded, 1);
}

TEST(DataFetcherOrchestrator, DisposingDropsItsListenersAndDisposesEveryFetcher) {
    DataFetcherOrchestrator orchestrator;
    ManualFetcher first;
    ManualFetcher second;
    orchestrator.RegisterDataFetcher(first);
    orchestrator.RegisterDataFetcher(second);
    Outcome outcome;
    Watch(orchestrator, outcome);
    orchestrator.Fetch();
    // Called while the batch is still open, as neither fetcher has answered yet.
    orchestrator.Dispose();
    EXPECT_EQ(first.disposals, 1);
    EXPECT_EQ(second.disposals, 1);
    // A later batch reports to nobody.
    first.answer = ManualFetcher::Answer::Succeed;
    second.answer = ManualFetcher::Answer::Succeed;
    orchestrator.InvalidateCache();
    orchestrator.Fetch();
    EXPECT_EQ(outcome.succeeded, 0);
}

TEST(MessagesAdapter, ReadsTheProgressAndItsGapsSafely) {
    // The three rewards differ in shape on purpose: a has explicit nulls, b is filled in and has
    // an unknown key as well, and c leaves members out altogether.
    const JsonValue response = JsonValue::Parse(R"({
        "code": "KVX-200", "msg": "", "currentProgress": 250, "allTimeHighestProgress": 320,
        "extraBattleTokensPercent": 15, "extraScorePercent": 7, "matchesEnded": 4,
        "metrics": {"wins": 2, "kills": 9, "deaths": 3, "highestLeague": 27},
        "leagueRewards": [
            {"rewardId": "a", "pointsToUnlock": 100, "league": "GOLD", "division": "IV",
             "reward": {"currency": {"gold": 10}}, "collectedReward": null,
             "promotionSeries": {"type": 0, "matchResults": null}},
            {"rewardId": "b", "pointsToUnlock": 200, "league": "Bronze", "division": "III", "hasCollected": true,
             "promotionSeries": {"type": 1, "hasWon": true, "numberOfPlayedMatches": 2, "matchResults": [2, 1]},
             "collectedReward": {"currency": {"gems": 5}}, "unknownKey": 3},
            {"rewardId": "c", "pointsToUnlock": 300, "league": "silver", "division": "II"}
        ],
        "unlockedFeatures": [{"rewardId": "f", "pointsToUnlock": 50, "hasCollected": true, "featureType": 2}]
    })");
    const LeagueProgress progress = MessagesAdapter::MessageToLeagueProgress(FromJson<GetProgressResponse>(response));
    EXPECT_EQ(progress.CurrentTrophyCount, 250);
    EXPECT_EQ(progress.AllTimeHighestProgress, 320);
    EXPECT_FLOAT_EQ(progress.ExtraBattleTokensPercent, 15.0f);
    EXPECT_EQ(progress.ExtraScorePercent, 7);
    EXPECT_EQ(progress.MatchesEnded, 4);
    EXPECT_EQ(progress.Wins, 2);
    EXPECT_EQ(progress.Kills, 9);
    EXPECT_EQ(progress.Deaths, 3);
    // 27 is past the ladder's top.
    EXPECT_EQ(progress.HighestLeague, PvpLeague::Steel_V);
    ASSERT_EQ(progress.FeatureUnlockedRewards.size(), 1u);
    EXPECT_EQ(progress.FeatureUnlockedRewards[0].RewardId, "f");
    EXPECT_EQ(progress.FeatureUnlockedRewards[0].PointsToUnlock, 50);
    EXPECT_TRUE(progress.FeatureUnlockedRewards[0].HasCollected);
    EXPECT_EQ(progress.FeatureUnlockedRewards[0].Feature, UnlockableFeature::FeatureType::ArenaChallenge);
    ASSERT_EQ(progress.LeagueRewards.size(), 3u);
    // League names are read from text: GOLD gives Gold in spite of its capitals, and the Bronze of
    // the second reward comes out as Steel.
    EXPECT_EQ(progress.LeagueRewards[0].League, LeagueType::Gold);
    EXPECT_EQ(progress.LeagueRewards[0].Division, "IV");
    EXPECT_EQ(progress.LeagueRewards[0].Reward.gold, 10);
    // A null leaves the optional empty. The second reward's collected part names gems alone, so it
    // is present and its gold reads 0.
    EXPECT_FALSE(progress.LeagueRewards[0].CollectedReward.has_value());
    EXPECT_TRUE(progress.LeagueRewards[0].PromotionSeries.MatchResults.empty());
    EXPECT_EQ(progress.LeagueRewards[1].League, LeagueType::Steel);
    EXPECT_TRUE(progress.LeagueRewards[1].HasCollected);
    ASSERT_TRUE(progress.LeagueRewards[1].CollectedReward.has_value());
    EXPECT_EQ(progress.LeagueRewards[1].CollectedReward->gems, 5);
    EXPECT_EQ(progress.LeagueRewards[1].CollectedReward->gold, 0);
    // The numbers of the answer become named values: series type 1 is BestOf3, and the match
    // results 2 and 1 are Won and Lost, kept in the order they came.
    EXPECT_EQ(progress.LeagueRewards[1].PromotionSeries.Type, PromotionSeries::SeriesType::BestOf3);
    EXPECT_EQ(progress.LeagueRewards[1].PromotionSeries.NumberOfPlayedMatches, 2);
    EXPECT_EQ(progress.LeagueRewards[1].PromotionSeries.MatchResults,
              (std::vector{PromotionSeries::MatchResult::Won, PromotionSeries::MatchResult::Lost}));
    EXPECT_TRUE(progress.LeagueRewards[2].PromotionSeries.MatchResults.empty());
    EXPECT_TRUE(progress.LeagueRewards[2].Reward.IsEmpty());
    // HasReward follows the content: c came without a reward and says no, while the 10 gold of a
    // are enough for a yes.
    EXPECT_FALSE(progress.LeagueRewards[2].HasReward());
    EXPECT_TRUE(progress.LeagueRewards[0].HasReward());
    // Rewards and unlocks share what every reward of the track has.
    const PvpProgressReward& track = progress.FeatureUnlockedRewards.front();
    EXPECT_EQ(track.PointsToUnlock, 50);
    EXPECT_TRUE(track.HasCollected);

    // Builds an answer that has nothing but metrics, to try the ends of the ladder. 26 is the top
    // rung and gives GrandMaster, while -1 falls back to the lowest rung just as 27 did above.
    const auto highest = [](int ladder) {
        GetProgressResponse answer;
        answer.metrics = ProgressMetrics{1, 1, 1, ladder};
        return MessagesAdapter::MessageToLeagueProgress(answer).HighestLeague;
    };
    EXPECT_EQ(highest(26), PvpLeague::GrandMaster);
    EXPECT_EQ(highest(-1), PvpLeague::Steel_V);

    // An answer with no members at all still converts: the lists are empty, the counts are 0 and
    // the league is the lowest rung.
    const LeagueProgress empty =
        MessagesAdapter::MessageToLeagueProgress(FromJson<GetProgressResponse>(JsonValue::Object()));
    EXPECT_TRUE(empty.LeagueRewards.empty());
    EXPECT_EQ(empty.Wins, 0);
    EXPECT_EQ(empty.HighestLeague, PvpLeague::Steel_V);
}

/// The requests carry exactly the members that the server reads.
TEST(ArenaProgressMessages, RequestsCarryTheirMembersOnly) {
    EXPECT_EQ(ToJson(GetProgressRequest{}), JsonValue::Object());
    // Whole objects are compared rather than single members, so a surplus member fails the test as
    // surely as a missing one.
    EXPECT_EQ(ToJson(CollectLeagueRewardRequest{"league-4", 2}),
              JsonValue::Parse(R"({"rewardId": "league-4", "softMultiplier": 2})"));
    EXPECT_EQ(ToJson(CollectFeatureUnlockRequest{"feature-squad"}),
              JsonValue::Parse(R"({"rewardId": "feature-squad"})"));
}

// The cases fit a ladder with five divisions to a league, climbing from FIVE to ONE. 17 is 3 * 5 +
// 2, so it lies in the fourth league, Gold, two rungs above its lowest, which is THREE. Master at
// 25 and GrandMaster at 26 have no divisions, and numbers off either end land on the lowest rung.
TEST(PlayerLeague, MapsTheLadder) {
    const struct {
        int ladder;
        LeagueType league;
        LeagueDivisionType division;
    } cases[] = {
        {0, LeagueType::Steel, LeagueDivisionType::FIVE},        {17, LeagueType::Gold, LeagueDivisionType::THREE},
        {24, LeagueType::Platinum, LeagueDivisionType::ONE},     {25, LeagueType::Master, LeagueDivisionType::NONE},
        {26, LeagueType::GrandMaster, LeagueDivisionType::NONE}, {-3, LeagueType::Steel, LeagueDivisionType::FIVE},
        {27, LeagueType::Steel, LeagueDivisionType::FIVE}};
    for (const auto& item : cases) {
        const PlayerLeague league = LeagueUtils::GetPlayerLeague(LeagueOfLadder(item.ladder));
        EXPECT_EQ(league.League, item.league) << item.ladder;
        EXPECT_EQ(league.Division, item.division) << item.ladder;
    }
}

/// League progress that the test holds, behind the interface through which the hub's readers take it.
class HeldLeagueProgress final : public ILeagueProgressAsyncData, public Tracked {
public:
    // Nothing to fetch, as the test sets the progress itself.
    void Fetch() override {}
    bool IsDataFetched() const override { return progress.has_value(); }
    std::string GetError() const override { return {}; }
    void Dispose() override {}
    const std::optional<pvp::LeagueProgress>& LeagueProgress() const override { return progress; }
    // Tells the listeners without storing the reward, unlike the feature update below.
    void UpdateLeagueReward(const LeagueReward& reward) override { LeagueRewardUpdated(reward); }
    // Replaces the stored entry with the same id before it tells the listeners, so a lock that
    // looks again on the event finds the claim already made. The progress must be set beforehand,
    // because it is dereferenced without a check.
    void UpdateFeatureUnlock(const UnlockableFeature& feature) override {
        for (UnlockableFeature& held : progress->FeatureUnlockedRewards) {
            if (held.RewardId == feature.RewardId) held = feature;
        }
        LeagueUnlockedFeatureUpdated(feature);
    }

    // Empty stands for not fetched yet, and IsDataFetched reads nothing else.
    std::optional<pvp::LeagueProgress> progress;
};

// A feature's lock reads whatever league progress it is given: it opens when its own unlock is claimed there, and says
// so to its listeners, while another feature's claim leaves it shut and silent; once that progress is gone it is shut.
TEST(FeatureAvailability, AFeaturesLockFollowsTheLeagueProgressItIsGivenAndHearsOnlyItsOwnClaim) {
    using Type = UnlockableFeature::FeatureType;
    // Kept on the heap so that the test can destroy it while both checkers, which were given it by
    // reference, live on.
    auto held = std::make_unique<HeldLeagueProgress>();
    FeatureAvailabilityCheckerChecker squad(Type::Squad, *held);
    FeatureAvailabilityCheckerChecker challenge(Type::ArenaChallenge, *held);
    int squadHeard = 0;
    int challengeHeard = 0;
    squad.AvailabilityChanged.Subscribe([&] { ++squadHeard; });
    challenge.AvailabilityChanged.Subscribe([&] { ++challengeHeard; });
    EXPECT_FALSE(squad.IsAvailable());
    // 0 means here that no threshold is known, not that none is needed: the lock is shut at the
    // same time.
    EXPECT_EQ(squad.GetNecessaryTrophies(), 0);

    held->progress = LeagueProgress{};
    // The inner braces fill the part shared by every reward of the track, which is id, points and
    // whether it was claimed; the feature type follows them.
    held->progress->FeatureUnlockedRewards = {{{"squad", 300, false}, Type::Squad},
                                              {{"challenge", 500, false}, Type::ArenaChallenge}};
    EXPECT_FALSE(squad.IsAvailable());
    EXPECT_EQ(squad.GetNecessaryTrophies(), 300);
    EXPECT_EQ(challenge.GetNecessaryTrophies(), 500);

    held->UpdateFeatureUnlock({{"squad", 300, true}, Type::Squad});
    EXPECT_TRUE(squad.IsAvailable());
    EXPECT_FALSE(challenge.IsAvailable());
    EXPECT_EQ(squadHeard, 1);
    EXPECT_EQ(challengeHeard, 0);

    // Both checkers outlive the progress. From here they have to answer as they did before any was
    // there: shut, with 0 trophies.
    held.reset();
    EXPECT_FALSE(squad.IsAvailable());
    EXPECT_EQ(squad.GetNecessaryTrophies(), 0);
}

/// Answers every request at once with the answer set, noting how each was sent.
class AnsweringCommunication final : public metagame::IMetagameCommunication {
public:
    void SendNotify(const std::string&, const JsonValue&) override {}
    void SendRequest(const std::string& route, const JsonValue& payload, metagame::ResponseHandler handler) override {
        // The first word records which of the two sends was used, so one text comparison covers
        // the way of sending, the route and the payload.
        sent.push_back("queued " + route + " " + payload.Dump());
        // Runs before the send returns, so the answer has to be set ahead of the call.
        handler(answer);
    }
    void SendRequestParallel(const std::string& route, const JsonValue& payload,
                             metagame::ResponseHandler handler) override {
        sent.push_back("parallel " + route + " " + payload.Dump());
        handler(answer);
    }
    Subscription RegisterPushListener(const std::string&, metagame::ResponseHandler) override { return {}; }
    void DeregisterPushListener(const std::string&, Subscription) override {}

    JsonValue answer;
    std::vector<std::string> sent;
};

TEST(PvpServerHandler, AVisitIsSentBesideTheQueueAndItsAnswerBecomesTheEndOfTheMatchOrAnError) {
    AnsweringCommunication server;
    PvpHandler handler(server);
    std::optional<DateTime> end;
    std::vector<std::string> errors;
    auto onSuccess = [&](DateTime at) { end = at; };
    auto onError = [&](const IErrorData& error) { errors.push_back(error.Code() + " " + error.Message()); };

    server.answer = JsonValue::Parse(R"({"code": "KVX-200", "endOfMatchUnixTime": 1767052800})");
    handler.StartInteraction("visit-1", onSuccess, onError);
    ASSERT_EQ(server.sent, (std::vector<std::string>{
                               R"(parallel metagame.pvpRevampHandler.startInteraction {"interactionId":"visit-1"})"}));
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, DateTime::FromUnixSeconds(1767052800));
    EXPECT_TRUE(errors.empty());

    // Cleared so that the end left by the first visit cannot hide one wrongly set by the refused
    // visit.
    end.reset();
    server.answer = JsonValue::Parse(R"({"code": "KVX-500", "msg": "busy"})");
    handler.StartInteraction("visit-2", onSuccess, onError);
    EXPECT_FALSE(end) << "a refused visit sets no end";
    EXPECT_EQ(errors, (std::vector<std::string>{"KVX-500 busy"}));

    // Either callback may be left out; the hub's client forwards to whatever handler it holds.
    handler.StartInteraction("visit-3");
    // The visit just sent still met the refusal, so a missing error callback has been tried as
    // well. From here on the answers succeed.
    server.answer = JsonValue::Parse(R"({"code": "KVX-200"})");
    // The client owns a handler of its own, but both handlers send through the same server object,
    // which is why the count at the end covers all five visits.
    PvpClient client(std::make_unique<PvpHandler>(server));
    client.StartInteraction("visit-4", onSuccess);
    ASSERT_TRUE(end);
    // An answer without an end time counts as a success and gives the epoch, so a caller has to
    // recognise this value instead of waiting for an error.
    EXPECT_EQ(*end, DateTime::UnixEpoch()) << "no match under way";
    client.StartInteraction("visit-5");
    EXPECT_EQ(server.sent.size(), 5U);
}

TEST(PvpServerHandler, TheConfigurationAnswerReachesItsCallerOnceAlsoWhenRefused) {
    AnsweringCommunication server;
    PvpConfigHandler handler(server);
    // Each row gives an answer and what must be read from it. The second succeeds without its
    // section and the third is refused; both read every switch as off.
    const struct {
        const char* answer;
        bool success;
        bool enabled;
        bool newMatchUi;
        bool pinOverlay;
    } cases[] = {
        {R"({"code": "KVX-200", "pvpRevamp": {"enabled": true, "showNewMatchUi": true, "isPinOnboardingBackgroundOverlayEnabled": true}})",
         true, true, true, true},
        {R"({"code": "KVX-200"})", true, false, false, false},
        {R"({"code": "KVX-000", "msg": "offline"})", false, false, false, false},
    };
    for (const auto& c : cases) {
        server.answer = JsonValue::Parse(c.answer);
        // Counted outside the callback, because the checks inside it would go unnoticed if it
        // never ran.
        int calls = 0;
        handler.GetConfig([&](const IGetConfigResponse& response) {
            ++calls;
            EXPECT_EQ(response.Success(), c.success) << c.answer;
            EXPECT_EQ(response.Enabled(), c.enabled) << c.answer;
            EXPECT_EQ(response.ShowNewMatchUi(), c.newMatchUi) << c.answer;
            EXPECT_EQ(response.IsPinOnboardingBackgroundOverlayEnabled(), c.pinOverlay) << c.answer;
            // None of the answers mentions this switch, so it must read as off even when the
            // section is there.
            EXPECT_FALSE(response.IsMenuOnboardingEnabled()) << c.answer;
        });
        EXPECT_EQ(calls, 1) << c.answer;
    }
    EXPECT_EQ(server.sent.front(), "parallel metagame.pvpRevampHandler.getConfig {}");
}

// A delivery only counts as a change when a switch moved or the multiplier moved by more than its rounding.
TEST(ScoreMultiplierConfiguration, IsDifferentOnlyBeyondRounding) {
    const auto config = [](bool enabled, float multiplier) {
        ScoreMultiplierConfig made;
        made.Enabled = enabled;
        made.ScoreMultiplier = multiplier;
        return made;
    };
    const ScoreMultiplierConfig held = config(true, 1.5F);
    // Null stands for having nothing to compare with, and that counts as a change.
    EXPECT_TRUE(held.IsDifferent(nullptr));
    // 1.5000001F is stored as the next float above 1.5, about 0.00000012 away, so an exact
    // comparison would call the two different. 1.51F is far beyond such a step and has to count.
    const struct {
        ScoreMultiplierConfig other;
        bool different;
    } cases[] = {
        {config(true, 1.5F), false}, {config(true, 1.5000001F), false}, {config(true, 1.51F), true},
        {config(false, 1.5F), true}, {config(true, 0), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(held.IsDifferent(&c.other), c.different) << c.other.Enabled << " " << c.other.ScoreMultiplier;
    }
    // A tolerance that scales with the values shrinks to nothing at zero, so a pair of equal zeros
    // is tried separately.
    const ScoreMultiplierConfig zero = config(false, 0);
    EXPECT_FALSE(config(false, 0).IsDifferent(&zero)) << "two zeros agree";
}

using ScoreMultiplierDelivery = EngineTest;

TEST_F(ScoreMultiplierDelivery, ReadsItsSectionAndIsOffWithoutOne) {
    PublishBackendSections(JsonValue::Parse(R"({"scoreMultiplier": {"enabled": true, "scoreMultiplier": 0.25}})"));
    EXPECT_TRUE(ScoreMultiplierConfig::Get().Enabled);
    EXPECT_FLOAT_EQ(ScoreMultiplierConfig::Get().ScoreMultiplier, 0.25F);
    // Publishing an empty object takes the section away, and the values delivered before must go
    // with it: the switch is off and the multiplier is back at 0.
    PublishBackendSections(JsonValue::Object());
    EXPECT_FALSE(ScoreMultiplierConfig::Get().Enabled);
    EXPECT_EQ(ScoreMultiplierConfig::Get().ScoreMultiplier, 0);
}

}  // namespace
}  // namespace karvex::pvp
