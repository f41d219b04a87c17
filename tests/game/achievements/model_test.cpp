/*
 * Drives the achievement model in memory and checks the states and events that come out. Most
 * tests write a status, progress value or badge state into a cache, let the cache's signals carry
 * it to the steps, badge aggregate or pending rewards built on it, and compare the result with
 * exact lists or counts. Small doubles stand in for the server, feature flag, analytics and build
 * facts, and answer synchronously or when the test calls them, so no test waits. Subscriptions are
 * made before the writes they are meant to observe, and restarts are imitated by loading one
 * object's saved data into a fresh one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "framework/core/save/save_document.h"
#include "framework/core/save/save_value.h"
#include "game/achievements/core/achievement.h"
#include "game/achievements/core/achievement_rewards.h"
#include "game/achievements/core/achievement_step.h"
#include "game/achievements/core/achievements_analytics.h"
#include "game/achievements/core/feature_flag.h"
#include "game/achievements/core/pending_rewards.h"
#include "game/achievements/core/progress_providers.h"
#include "game/achievements/core/status_decorators.h"
#include "game/achievements/dataaccess/achievement_progress_cache.h"
#include "game/achievements/dataaccess/achievements_handler.h"
#include "game/achievements/dataaccess/badges_cache.h"
#include "game/achievements/dataaccess/rewards_pending_display.h"
#include "support/game/silent_achievements_handler.h"

namespace karvex::achievements {
namespace {

using enum StepStatus;

/// A chain of remote steps over a cache of its own.
struct Chain {
    // The member type is set in the initialiser list because Id reads it in the loop below. The
    // event handler captures this, so a Chain has to stay at the address where it was built.
    explicit Chain(int count, AchievementType type = AchievementType::Rookie) : type(type) {
        auto decorator = std::make_shared<RemoveAchievementStepStatusDecorator>();
        std::vector<std::unique_ptr<AchievementStep>> steps;
        for (int i = 0; i < count; ++i) {
            // Both providers get the same identifier, so a status and a progress value written
            // under Id(i) reach the same step. The single decorator is shared by all steps of the
            // chain.
            steps.push_back(std::make_unique<AchievementStep>(std::make_unique<CacheStatusProvider>(cache, Id(i)),
                                                              std::make_unique<CacheProgressProvider>(cache, Id(i)),
                                                              decorator));
        }
        auto built = std::make_unique<AchievementStepChain>(std::move(steps));
        // The raw pointer is taken before ownership moves into the achievement. Moving a
        // unique_ptr leaves the object where it is, so the pointer holds for as long as the
        // achievement lives.
        chain = built.get();
        achievement =
            std::make_unique<Achievement>(std::move(built), type, std::make_unique<AchievementBadge>(type, badges));
        // Subscribed after construction, so the list holds only completions raised by later cache
        // writes, in the order they arrive.
        achievement->Completed().Subscribe([this](StepIdentifier id) { completed.push_back(id.StepNumber); });
    }

    StepIdentifier Id(int step) const { return {type, step}; }
    StepStatus StatusOf(int step) const { return (*chain)[step].Status(); }

    AchievementType type;
    // Declared ahead of the achievement because members are destroyed in reverse order: the steps
    // and the badge go first, while the caches they were built on still exist.
    AchievementProgressCache cache;
    BadgesCache badges;
    std::unique_ptr<Achievement> achievement;
    /// The achievement's own chain, which it owns.
    AchievementStepChain* chain = nullptr;
    std::vector<int> completed;
};

TEST(AchievementModel, IdentifiersAndReportsReadAsTheServerAndTheLogsExpect) {
    EXPECT_EQ((StepIdentifier{AchievementType::WorldSaver, 2}).HashCode(), 399);
    EXPECT_EQ((StepIdentifier{AchievementType::Rookie, 0}).HashCode(), 0);
    EXPECT_EQ((StepIdentifier{AchievementType::Rookie, 0}).ToString(), "Rookie - Step 0");
    // The report shows the fraction as a percentage, so 0.25 reads as 25%, followed by the status
    // name.
    EXPECT_EQ((AchievementStepReport{InProgress, 0.25f}).ToString(), "25% Completed: InProgress");
    EXPECT_EQ(AchievementRarity::FromString("Gold")->ShortNameKey(), "GoldShort");
    // The lookup is case-sensitive and answers an unknown name with null, so a caller has to check
    // the result before using it.
    EXPECT_EQ(AchievementRarity::FromString("gold"), nullptr);
}

TEST(AchievementModel, TheFourTiersAreOneNamedEnumerationInOrderOfTheirIds) {
    const std::span<const AchievementRarity> all = AchievementRarity::GetAll();
    // An assertion that ends the test, since the loop below indexes the span up to 3 and reading
    // past a span's end is undefined.
    ASSERT_EQ(AchievementRarity::Count(), 4);
    const char* const names[] = {"Copper", "Silver", "Gold", "Diamond"};
    for (int id = 0; id < 4; ++id) {
        EXPECT_EQ(all[id].Id(), id);
        EXPECT_EQ(all[id].Name(), names[id]);
        // Compares addresses, not contents: a lookup hands out the element of the shared list
        // itself. That is what lets a tier be compared by pointer, as the rewards test does with
        // Copper. Ids double as indexes into the list.
        EXPECT_EQ(AchievementRarity::GetById(id), &all[id]);
    }
    EXPECT_EQ(&AchievementRarity::Diamond, &all[3]);
    EXPECT_EQ(AchievementRarity::GetById(4), nullptr);
    EXPECT_EQ(AchievementRarity::Silver.DarkTone(), Color(0.5451f, 0.545f, 0.545f, 1));
}

// Each row gives three statuses and the index expected for them. In the first row nothing is in
// progress and the completed step 0 stays current, not the waiting step 1. In the last row all
// three are completed, so the answer is the last index, 2.
TEST(AchievementModel, TheCurrentStepIsTheFirstUnderWayOrTheLast) {
    const struct {
        std::vector<StepStatus> statuses;
        int current;
    } cases[] = {{{Completed, AwaitingStart, AwaitingStart}, 0},
                 {{Completed, InProgress, AwaitingStart}, 1},
                 {{Collected, Collected, Completed}, 2},
                 {{Completed, Completed, Completed}, 2}};
    for (const auto& test : cases) {
        // Used here for its cache and its identifiers; the chain under test is the second one,
        // built below once the statuses are in place.
        Chain chain(3);
        for (int i = 0; i < 3; ++i) chain.cache.SetStatus(chain.Id(i), test.statuses[i]);
        // Rebuild over the filled cache, as a start does.
        std::vector<std::unique_ptr<AchievementStep>> steps;
        auto decorator = std::make_shared<RemoveAchievementStepStatusDecorator>();
        for (int i = 0; i < 3; ++i) {
            steps.push_back(std::make_unique<AchievementStep>(
                std::make_unique<CacheStatusProvider>(chain.cache, chain.Id(i)),
                std::make_unique<CacheProgressProvider>(chain.cache, chain.Id(i)), decorator));
        }
        // Declared after the Chain, so it is destroyed before the cache that its providers read.
        AchievementStepChain built(std::move(steps));
        EXPECT_EQ(built.GetCurrentStep(), test.current);
    }
}

TEST(AchievementModel, AChainStartsItsFirstStepAndTheNextOnceOneCompletes) {
    Chain chain(3);
    // With no entry in the cache the first step still comes up as in progress, while the ones
    // behind it wait.
    EXPECT_EQ(chain.StatusOf(0), InProgress) << "a cache that knows nothing";
    EXPECT_EQ(chain.StatusOf(1), AwaitingStart);
    EXPECT_EQ(chain.chain->GetCurrentStep(), 0);

    // Written while step 1 is still waiting, so that the 0.4 is already in the cache when
    // completing step 0 starts that step. No further progress write follows, so the value checked
    // below can only come from a refresh at the start.
    chain.cache.SetProgress(chain.Id(1), 0.4f);
    chain.cache.SetStatus(chain.Id(0), Completed);
    EXPECT_EQ(chain.StatusOf(0), Completed);
    EXPECT_EQ(chain.StatusOf(1), InProgress);
    EXPECT_FLOAT_EQ((*chain.chain)[1].Progress(), 0.4f) << "the next step is refreshed at once";
    EXPECT_EQ(chain.completed, std::vector<int>{0});

    // Step 1 was started by the completion of step 0, so finishing it starts step 2 in turn. Step
    // 2 has no successor, and its completion must still be reported.
    chain.cache.SetStatus(chain.Id(1), Completed);
    chain.cache.SetStatus(chain.Id(2), Completed);
    EXPECT_EQ(chain.completed, (std::vector<int>{0, 1, 2})) << "the last completes without starting anything";

    chain.cache.SetStatus(chain.Id(2), Collected);
    chain.achievement->UpdateCurrentStep();
    EXPECT_EQ(chain.StatusOf(2), Collected);
    // Only step 2 is collected; steps 0 and 1 were left at completed, and one uncollected step is
    // enough to make the answer false.
    EXPECT_FALSE(chain.achievement->IsEntirelyCollected());
}

TEST(AchievementModel, ALocalStepCompletesOnceWhenItsProgressReachesOne) {
    // Keeps the count to be reported apart from the progress last reported. A change to value
    // stays invisible to the step until it requests progress.
    struct Counter final : ILocalStepProgressProvider {
        float NormalizedProgress() const override { return progress; }
        void SetNormalizedProgress(float newProgress) override { progress = newProgress; }
        Signal<>& ProgressAvailable() override { return available; }
        void RequestProgress() override {
            // The progress is stored before the signal is raised, because a listener reads it back
            // through NormalizedProgress during the call.
            progress = value;
            available();
        }
        float value = 0;
        float progress = 0;
        Signal<> available;
    };
    AchievementProgressCache cache;
    auto provider = std::make_unique<Counter>();
    // The reference is taken before the provider moves into the step, which then owns it. It stays
    // valid while the step lives and lets the test change the count from outside.
    Counter& counter = *provider;
    AchievementStep step(std::make_unique<CacheStatusProvider>(cache, StepIdentifier{AchievementType::HeadShooter, 0}),
                         std::move(provider));
    int statusChanges = 0;
    int progressChanges = 0;
    step.StatusChanged.Subscribe([&] { ++statusChanges; });
    step.ProgressChanged.Subscribe([&] { ++progressChanges; });
    // Just below the threshold of 1, to set a near miss apart from completion. Over the three
    // updates progress goes from 0 to 0.9999, then to 1, then stays at 1: two progress changes and
    // one status change.
    counter.value = 0.9999f;
    step.Update();
    counter.value = 1;
    step.Update();
    step.Update();
    EXPECT_EQ(step.Status(), Completed);
    EXPECT_EQ(statusChanges, 1);
    EXPECT_EQ(progressChanges, 2) << "the same progress again raises nothing";
}

TEST(AchievementModel, LerpMapsACountOntoItsBoundsWithoutRounding) {
    EXPECT_FLOAT_EQ(LerpProgressDecorator(0, 10).Decorate(5), 0.5f);
    // The lower bound is subtracted first: (105 - 10) / (200 - 10) = 95 / 190 = 0.5.
    EXPECT_FLOAT_EQ(LerpProgressDecorator(10, 200).Decorate(105), 0.5f);
    // Above the range the result is clamped: (1200 - 200) / 800 would be 1.25, and 1 comes back.
    // The next line is the same rule below the range, where 3 lies under 10 and gives 0 instead of
    // a negative number.
    EXPECT_FLOAT_EQ(LerpProgressDecorator(200, 1000).Decorate(1200), 1.0f);
    EXPECT_FLOAT_EQ(LerpProgressDecorator(10, 200).Decorate(3), 0.0f);
    // Equal bounds leave a range of zero width. The result is defined as 0, even for a count above
    // both bounds, so there is no division by zero.
    EXPECT_FLOAT_EQ(LerpProgressDecorator(4, 4).Decorate(9), 0.0f);
}

// Writes unlocks and claims into one list, so a test can check their order as well as their
// number. The empty overrides keep other reports out of that comparison.
class RecordingAnalytics final : public IAnalytics {
public:
    void LogStatus(const std::vector<std::unique_ptr<IAchievement>>&) override {}
    void BadgeUnlocked(AchievementType type) override { events.push_back("unlocked " + EnumName(type)); }
    void StepCollected(StepIdentifier, const metagame::CurrencyReward&) override {}
    void BadgeClaimed(AchievementType type) override { events.push_back("claimed " + EnumName(type)); }
    void StepCompleted(StepIdentifier) override {}

    std::vector<std::string> events;
};

TEST(AchievementModel, TheAggregateFollowsTheEquippedBadgeAndReportsAClaimOnce) {
    BadgesCache cache;
    RecordingAnalytics analytics;
    auto aggregate = AchievementBadgesAggregateFactory::Create(
        {AchievementType::Rookie, AchievementType::Duelist, AchievementType::Killer}, cache, analytics);
    std::vector<std::string> equipped;
    aggregate->EquippedBadgeChanged.Subscribe([&](const AchievementBadgesAggregate::EquippedBadgeChangedData& data) {
        // Current is null when no badge is equipped, which is recorded as "none".
        equipped.push_back(data.Current ? data.Current->ToString() : "none");
    });
    int unlocked = 0;
    aggregate->BadgeUnlocked.Subscribe([&] { ++unlocked; });

    // The normal path of a badge: a claim becomes available, which counts as the unlock, and the
    // claim follows. This is the only badge here that takes both steps, so it alone yields the two
    // analytics events.
    cache.SetBadgeClaimAvailable(AchievementType::Rookie);
    cache.SetBadgeClaimed(AchievementType::Rookie);
    EXPECT_EQ(unlocked, 1);
    cache.SetBadgeEquipped(AchievementType::Rookie);
    cache.SetBadgeEquipped(AchievementType::Duelist);  // first seen equipped: no claim
    cache.SetBadgeClaimed(AchievementType::Rookie);    // the server's previous badge
    // One entry for each of the five cache calls, since the event follows any badge's change of
    // state, not just a new choice. The last "Duelist" comes from Rookie falling back to claimed
    // while Duelist stays equipped. That fall back is not reported as a second claim either.
    EXPECT_EQ(equipped, (std::vector<std::string>{"none", "none", "Rookie", "Duelist", "Duelist"}));
    EXPECT_EQ(aggregate->GetCurrentlyEquippedBadge()->GetAchievementType(), AchievementType::Duelist);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"unlocked Rookie", "claimed Rookie"}));

    // Moving the equipped badge back to claimed is how unequipping looks in the cache, and no
    // other badge takes its place.
    cache.SetBadgeClaimed(AchievementType::Duelist);
    EXPECT_EQ(equipped.back(), "none") << "unequipped";

    // A badge the server reports already claimed, say after a reinstall, was claimed in an earlier run.
    cache.SetBadgeClaimed(AchievementType::Killer);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"unlocked Rookie", "claimed Rookie"}));
    EXPECT_EQ(unlocked, 1);
}

TEST(AchievementCaches, TheProgressCacheSavesItsEntriesByNameAndReadsOnlyWhatIsThere) {
    AchievementProgressCache cache;
    cache.SetStatus({AchievementType::HeadShooter, 1}, InProgress);
    cache.SetProgress({AchievementType::HeadShooter, 1}, 0.5f);
    const core::SaveValue saved = cache.Save(core::SaveDocument());
    // A reference into saved, which has to outlive it. The broken and empty variants below are
    // made from copies, so this object keeps its good contents.
    const core::SaveObject& object = saved.AsObject();
    EXPECT_EQ(object["Size"].AsInt(), 1);
    // Type and status are stored as names, not numbers, so a save does not depend on the numeric
    // values of the enumerations.
    EXPECT_EQ(object["CacheElement0"].AsObject()["AchievementId"].AsString(), "HeadShooter");
    EXPECT_EQ(object["CacheElement0"].AsObject()["StepState"].AsString(), "InProgress");
    EXPECT_EQ(object["CacheElement0"].AsObject()["StepNumber"].AsInt(), 1);
    // 0.5 is exact in both float and double, so widening the stored value adds no rounding error.
    EXPECT_DOUBLE_EQ(object["CacheElement0"].AsObject()["Progress"].AsDouble(), 0.5);

    AchievementProgressCache loaded;
    loaded.Load(saved, core::SaveDocument());
    // The fallbacks passed here, AwaitingStart and 0, differ from the saved values, so a match
    // shows that the entry was really loaded.
    EXPECT_EQ(loaded.GetStatus({AchievementType::HeadShooter, 1}, AwaitingStart), InProgress);
    EXPECT_FLOAT_EQ(loaded.GetProgress({AchievementType::HeadShooter, 1}, 0), 0.5f);

    core::SaveObject broken = object;
    // Claims 40 elements where only two exist. Loading has to pass over the absent ones, and also
    // over element 1, whose type name matches no achievement, leaving element 0 alone.
    broken.Set("Size", 40);
    core::SaveObject unknown;
    unknown.Set("AchievementId", "NoSuchAchievement");
    unknown.Set("StepState", "Completed");
    broken.Set("CacheElement1", unknown);
    AchievementProgressCache partial;
    partial.Load(broken, core::SaveDocument());
    EXPECT_EQ(partial.CachedSteps().size(), 1u) << "more claimed than held, and a type that is no member";

    // Element 0 is still present in these objects, but the size decides how many are read: zero or
    // a negative number gives an empty cache.
    for (const int size : {0, -3}) {
        core::SaveObject empty = object;
        empty.Set("Size", size);
        AchievementProgressCache none;
        none.Load(empty, core::SaveDocument());
        EXPECT_TRUE(none.CachedSteps().empty());
    }
}

TEST(AchievementCaches, TheCacheRaisesProgressAlwaysAndStatusOnlyOnAChange) {
    AchievementProgressCache cache;
    int progress = 0;
    int status = 0;
    cache.ProgressUpdate().Subscribe([&] { ++progress; });
    cache.StatusUpdate().Subscribe([&] { ++status; });
    const StepIdentifier id{AchievementType::Killer, 0};
    cache.SetProgress(id, 0.2f);
    cache.SetProgress(id, 0.2f);
    // Setting progress alone created an entry whose status is AwaitingStart. The fallback,
    // Collected, is therefore not used, as it serves only steps without an entry.
    EXPECT_EQ(cache.GetStatus(id, Collected), AwaitingStart);
    cache.SetStatus(id, Completed);
    // A repeated status is silent, unlike the repeated progress above, so listeners to status
    // updates can treat each one as a real transition.
    cache.SetStatus(id, Completed);
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(status, 1);
}

TEST(AchievementCaches, BadgesReportTheirPreviousStateAndSaveNothingWhenEmpty) {
    BadgesCache cache;
    std::vector<BadgeState> previous;
    cache.BadgeStateUpdate().Subscribe([&](AchievementType, BadgeState state) { previous.push_back(state); });
    // An empty cache writes no keys at all, not even a count of zero.
    EXPECT_EQ(cache.Save(core::SaveDocument()).AsObject().Count(), 0);
    cache.SetBadgeClaimed(AchievementType::Killer);
    cache.SetBadgeEquipped(AchievementType::Killer);
    cache.SetBadgeEquipped(AchievementType::Killer);
    // The event carries the state being left, not the new one: None on the claim, then Claimed on
    // equipping. The second equip changes nothing and raises nothing.
    EXPECT_EQ(previous, (std::vector<BadgeState>{BadgeState::None, BadgeState::Claimed}));
    // A badge has a single state, and Equipped replaced Claimed. A caller that wants to know
    // whether a badge is owned has to ask about both.
    EXPECT_FALSE(cache.IsClaimed(AchievementType::Killer)) << "equipped is not claimed in the cache";

    BadgesCache loaded;
    core::SaveObject saved = cache.Save(core::SaveDocument()).AsObject();
    // Overstates the count, since one badge was saved. The missing elements are skipped and the
    // real one still loads.
    saved.Set("Count", 5);
    loaded.Load(saved, core::SaveDocument());
    EXPECT_TRUE(loaded.IsEquipped(AchievementType::Killer));
}

/// The flag without a server: on or off by hand.
class FixedFlag final : public IAchievementsFeatureFlag {
public:
    Signal<>& AvailabilityChanged() override { return changed; }
    bool Enabled() const override { return enabled; }
    void UpdateAvailability() override {}
    Signal<> changed;
    bool enabled = false;
};

TEST(PendingRewards, FollowTheCacheAndShowNothingWhileTheFeatureIsOff) {
    AchievementProgressCache cache;
    // The cache is filled before the rewards are built, so these steps must be picked up from its
    // contents and not from events. Step 2 goes in ahead of step 0 to give the ordering check
    // below something to sort.
    cache.SetStatus({AchievementType::Killer, 2}, Completed);
    cache.SetStatus({AchievementType::Killer, 0}, Completed);
    cache.SetStatus({AchievementType::Duelist, 0}, Collected);
    FixedFlag flag;
    auto pending = PendingAchievementRewardsFactory::Build(cache, flag);
    int announced = 0;
    pending->NewRewardsAvailable().Subscribe([&] { ++announced; });
    EXPECT_FALSE(pending->HasPendingRewards());
    cache.SetStatus({AchievementType::Rookie, 0}, Completed);
    EXPECT_EQ(announced, 0) << "off: no event, though the set keeps tracking";

    flag.enabled = true;
    flag.changed();
    // Killer 0, Killer 2 and Rookie 0, the last one completed while the feature was off. Duelist 0
    // was already collected and is not counted.
    EXPECT_EQ(pending->AllStepsPending().size(), 3u);
    EXPECT_EQ(pending->AllPendingStepsForTypeOrdered(AchievementType::Killer),
              (std::vector<StepIdentifier>{{AchievementType::Killer, 0}, {AchievementType::Killer, 2}}));
    // Neither call makes a new reward: the first repeats a status the cache already holds, and the
    // second goes straight to collected without passing through completed.
    cache.SetStatus({AchievementType::Killer, 0}, Completed);
    cache.SetStatus({AchievementType::Conqueror, 0}, Collected);
    EXPECT_EQ(announced, 0) << "pending already, and never pending";
    cache.SetStatus({AchievementType::Conqueror, 1}, Completed);
    EXPECT_EQ(announced, 1);
}

TEST(PendingRewards, TheDisplayAnnouncesEachStepOnceAcrossARestart) {
    AchievementProgressCache cache;
    FixedFlag flag;
    flag.enabled = true;
    auto pending = PendingAchievementRewardsFactory::Build(cache, flag);
    AvailableRewardsPendingDisplay display;
    // Connected before any step completes, so both completions below reach the queue as events.
    display.ListenToProvider(*pending);
    cache.SetStatus({AchievementType::Rookie, 0}, Completed);
    cache.SetStatus({AchievementType::Rookie, 1}, Completed);
    ASSERT_TRUE(display.HasUnseenRewards());
    // Marks only the front of the queue, step 0. Step 1 leaves the queue by being collected and is
    // never recorded as seen, which the restarted display below relies on.
    display.MarkAsSeen(display.Current());
    cache.SetStatus({AchievementType::Rookie, 1}, Collected);
    EXPECT_FALSE(display.HasUnseenRewards()) << "a collected reward needs no announcement";

    AvailableRewardsPendingDisplay restarted;
    // The seen steps are loaded before anything is queued, so AddToQueue can pass over step 0 and
    // step 1 becomes current.
    restarted.Load(display.Save(core::SaveDocument()), core::SaveDocument());
    restarted.AddToQueue({AchievementType::Rookie, 0});
    restarted.AddToQueue({AchievementType::Rookie, 1});
    EXPECT_EQ(restarted.Current(), (StepIdentifier{AchievementType::Rookie, 1})) << "only step 0 was seen";

    // A seen step saved without its type's name reads as the first type's, as the caches' own elements do.
    core::SaveObject entry;
    entry.Set("StepId", 2);
    core::SaveArray seen;
    seen.Add(std::move(entry));
    core::SaveObject section;
    section.Set("SeenRewards", std::move(seen));
    AvailableRewardsPendingDisplay partial;
    partial.Load(section, core::SaveDocument());
    partial.AddToQueue({AchievementType::Rookie, 2});
    EXPECT_FALSE(partial.HasUnseenRewards());
}

/// A server that answers only the feature flag, with what it is told.
class FlagServer final : public SilentAchievementsHandler {
public:
    // Answers inside the call, so the flag has its new value by the time UpdateAvailability
    // returns.
    void CheckFeatureFlag(std::function<void(bool)> result) override { result(available); }

    bool available = true;
};

/// The build's facts, with the compliance switch set by hand.
class ComplianceFacts final : public core::IRuntimeInfo {
public:
    // Keeps a reference, not a copy, so later changes to the caller's variable show through. The
    // argument must be a variable that outlives this object; a literal would leave the reference
    // dangling.
    explicit ComplianceFacts(const bool& compliant) : _compliant(compliant) {}

    bool IsEditor() const override { return false; }
    bool IsIos() const override { return false; }
    bool IsAndroid() const override { return true; }
    bool IsStandalone() const override { return false; }
    bool IsRetail() const override { return true; }
    bool IsDebug() const override { return false; }
    bool IsChina() const override { return false; }
    bool IsKorea() const override { return false; }
    bool IsAmazon() const override { return false; }
    bool IsChineseCompliant() const override { return _compliant; }
    bool IsPlaying() const override { return true; }

private:
    const bool& _compliant;
};

struct RegionReached final : IPlayerRegionProgress {
    int TopRegion() const override { return tier; }
    // Starts in the first region; 2 is the lowest value that counts as past it.
    int tier = 1;
};

// The server's word is needed always; under the compliance rules the player must also be past the first region. The
// switch is read through the facts the flag was given, at each question.
TEST(FeatureFlag, FollowsTheServerAndUnderComplianceWaitsForTheSecondRegion) {
    FlagServer server;
    RegionReached region;
    bool compliant = false;
    // make_unique forwards the variable as an lvalue, so the facts refer to the test's own bool
    // and the assignment further down takes effect without rebuilding the flag.
    AchievementsFeatureFlag flag(server, std::make_unique<ComplianceFacts>(compliant), region);
    int changes = 0;
    flag.AvailabilityChanged().Subscribe([&] { ++changes; });
    EXPECT_FALSE(flag.Enabled()) << "off until the server has said";

    flag.UpdateAvailability();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(flag.Enabled());
    // No update or event follows this change or the next one. Enabled works out its answer from
    // the switch and the region each time, and only the server's word is remembered.
    compliant = true;
    EXPECT_FALSE(flag.Enabled()) << "in the first region";
    region.tier = 2;
    EXPECT_TRUE(flag.Enabled());

    // Changing the server is not enough, as the flag keeps the last answer until it asks again.
    // The region is already 2, so the compliance rule is met and the refusal can come only from
    // the server.
    server.available = false;
    flag.UpdateAvailability();
    EXPECT_FALSE(flag.Enabled());
}

/// A server that holds each request for tiers and rewards until the test answers it, or refuses it at once.
class TiersServer final : public SilentAchievementsHandler {
public:
    void GetAchievementsTiersAndRewards(std::function<void(const AchievementsTiersAndRewardsResponse&)> success,
                                        std::function<void()> failure) override {
        // Counted before the refusal, so refused requests are included in the total.
        ++requests;
        if (refuseAtOnce) {
            failure();
            return;
        }
        // Only the success callback is kept, so a held request can be answered but not failed
        // later. Another held request would replace this one.
        pending = std::move(success);
    }

    int requests = 0;
    bool refuseAtOnce = false;
    std::function<void(const AchievementsTiersAndRewardsResponse&)> pending;
};

// One request at a time; a failure, even one that comes before the request returns (offline), lets the next call ask
// again; once known, the information is told at once for the rest of the run.
TEST(AchievementRewards, OneRequestAtATimeAFailureAsksAgainAndAnAnswerIsKept) {
    TiersServer server;
    AchievementRewards rewards(server);
    int available = 0;
    int failed = 0;
    rewards.InformationAvailable.Subscribe([&] { ++available; });
    rewards.InformationFetchFailed.Subscribe([&] { ++failed; });

    server.refuseAtOnce = true;
    rewards.RequestInformation();
    EXPECT_EQ(failed, 1);
    rewards.RequestInformation();
    // Both refused calls reached the server. Had the first failure left the request marked as
    // under way, the second call would have been swallowed and the count would be 1.
    EXPECT_EQ(server.requests, 2) << "a refusal at once leaves no request counted as under way";
    EXPECT_FALSE(rewards.GetAchievementTier(AchievementType::Rookie)) << "nothing known before an answer";

    server.refuseAtOnce = false;
    rewards.RequestInformation();
    rewards.RequestInformation();
    EXPECT_EQ(server.requests, 3) << "the second call waits for the first";
    IAchievementsHandler::AchievementsTiersAndRewardsResponse answer;
    // The answer lists achievements by numeric id under their tier, and rewards under the tier's
    // name. A reward is found through both: Rookie is in Copper, and entry 0 of Copper's list, 100
    // gold, belongs to step 0.
    answer.achievementTiers.copperAchievements = {static_cast<int>(AchievementType::Rookie)};
    answer.achievementsRewards.rewardsByTier["Copper"] = {metagame::CurrencyReward{.gold = 100}};
    server.pending(answer);
    EXPECT_EQ(available, 1);
    EXPECT_EQ(rewards.GetAchievementTier(AchievementType::Rookie), &AchievementRarity::Copper);
    EXPECT_EQ(rewards.GetRewardsForAchievementStep({AchievementType::Rookie, 0})->gold, 100);

    // Raises the event again from the kept answer, so a listener that subscribes late can call
    // this and be told without a fourth request.
    rewards.RequestInformation();
    EXPECT_EQ(available, 2) << "told at once";
    EXPECT_EQ(server.requests, 3);
}

}  // namespace
}  // namespace karvex::achievements
