/*
 * Drives the achievements feature from both ends: the tests change the test server's world (the
 * flag, the XP level, the metrics), then let the game run until the device's achievements, caches,
 * balances and logged events show the result. Most cases go through the whole app by way of
 * AchievementsTest, whose Open must come before anything that needs server answers. Others build a
 * single policy, progress provider or synchronizer by hand and raise the app's signals themselves.
 * App state such as the current level and the profile is shared by the policies under test, so the
 * order of setting a level and raising a signal matters. The last fixture plays a real mission, to
 * show that a headshot reaches the same progress.
 */
#include "backend/backend.h"
#include "engine/input/input.h"
#include "game/achievements/achievements_app_delegate.h"
#include "game/achievements/core/achievement_rewards.h"
#include "game/achievements/core/achievements.h"
#include "game/achievements/core/feature_flag.h"
#include "game/achievements/core/pending_rewards.h"
#include "game/achievements/core/progress_providers.h"
#include "game/achievements/core/update_policies.h"
#include "game/achievements/dataaccess/achievement_progress_cache.h"
#include "game/achievements/dataaccess/achievements_handler.h"
#include "game/achievements/dataaccess/achievements_synchronizer.h"
#include "game/achievements/dataaccess/badges_cache.h"
#include "game/campaign/model/region_data.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/profilehub/statistics/player_metrics.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/match/match_result.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"
#include "support/game/silent_achievements_handler.h"

namespace karvex::achievements {
namespace {

using app::App;
using enum StepStatus;

/// A connected veteran whose achievements have been switched on by the stand-in.
class AchievementsTest : public GameTest {
protected:
    // This changes the server's configuration and nothing on the device. The device learns of it
    // when it asks for the flag, so the tests call this before Connect.
    void SwitchOn() {
        Game().Server().WithWorld([](backend::World& world) {
            world.backendConfig.Set("achievements", JsonValue::Object({{"enabled", true}}));
        });
    }

    // The flag has to be on at the server before the connection, because connecting is what makes
    // the app ask for it. The wait ends when the answer has arrived, not merely when the
    // connection is up.
    void Open() {
        CreateApp();
        SkipTo(Veteran);
        SwitchOn();
        Connect();
        ASSERT_TRUE(Game().RunUntil([] { return Root().FeatureFlag().Enabled(); }, 5));
        // The flag turning on sets off the first update of the achievements. This second lets its
        // answer come in, so that a test's later changes are not mixed with it.
        Game().Seconds(1);
    }

    static AchievementsAppDelegate& Root() { return App::AchievementsApplication(); }
    static IAchievement& Get(AchievementType type) { return *Root().GetAchievements().GetByType(type); }
    // The step is an index from 0 into the list and must be within it. Rookie's step 1 is
    // therefore its second step.
    static StepStatus StatusOf(AchievementType type, int step) { return Get(type).CollectStepStateList()[step].Status; }

    // Sets the level of all players in the server's world, which saves looking up the device's own
    // id. The device sees the effect after its next achievements update. Rookie's step 0 is
    // complete at level 2 and its step 1 at level 5.
    void SetXpLevel(int level) {
        Game().Server().WithWorld([level](backend::World& world) {
            for (auto& [id, player] : world.players) player.info.xpLevel = level;
        });
    }

    void SetMetric(const std::string& name, int value) {
        Game().Server().WithWorld([&](backend::World& world) {
            for (auto& [id, player] : world.players) {
                // A player who has no metrics yet starts from an empty object, while one who has
                // some keeps the others, so several metrics can be set one after another.
                JsonValue metrics =
                    player.features["metrics"].IsObject() ? player.features["metrics"] : JsonValue::Object();
                metrics.Set(name, value);
                player.features["metrics"] = metrics;
            }
        });
    }

    /// As the menus load after a won campaign mission.
    void BackFromAMission() {
        // The level must be set before the signal, because the update policy looks at the level
        // just played to choose which achievements to update. A primary mission picks Rookie,
        // WorldSaver, HeadShooter and StrikingOut, and with no level nothing is asked.
        App::SetCurrentLevel(Ref(&App::User().Regions()[0].NormalLevels()[0]));
        App::MenusLoaded()();
        Game().Seconds(1);
    }
};

// Covers two runs of the app. The first saves the state it knew before the server's numbers
// changed, and the second must show that old state until its own first connection replaces it.
TEST_F(AchievementsTest, TheCachedStateShowsBeforeTheServerAndEachRunsFirstConnectionUpdatesEverything) {
    CreateApp();
    SkipTo(Veteran);
    EXPECT_FALSE(Root().FeatureFlag().Enabled()) << "not asked yet";
    EXPECT_EQ(Root().GetAchievements().All().size(), 19u);
    EXPECT_EQ(StatusOf(AchievementType::Rookie, 0), InProgress);
    EXPECT_TRUE(analytics::LoggedEvents("AchievementStatus").empty()) << "a new player has done nothing to report";
    SwitchOn();
    Connect();
    ASSERT_TRUE(Game().RunUntil([] { return Root().FeatureFlag().Enabled(); }, 5));
    Game().Seconds(1);
    // These changes come after the first run's update and no new one is asked for, so the save
    // below still holds the old progress. That is what makes the old and the new state
    // distinguishable after the relaunch.
    SetMetric("pvp_fatal_headshots", 5);
    SetXpLevel(2);
    App::ForceSaveGame();

    Relaunch();
    EXPECT_EQ(StatusOf(AchievementType::Rookie, 0), InProgress) << "the saved state, until the server answers";
    Connect();
    ASSERT_TRUE(Game().RunUntil([] { return StatusOf(AchievementType::Rookie, 0) == Completed; }, 5));
    EXPECT_EQ(StatusOf(AchievementType::Rookie, 1), InProgress) << "the next step starts";
    EXPECT_FLOAT_EQ(Get(AchievementType::Rookie).CollectStepStateList()[1].Progress, 0.4f) << "2 of 5";
    EXPECT_TRUE(Root().AchievementsWithPendingRewards().HasPendingRewardsFor(AchievementType::Rookie));
    // This has a wait of its own because the headshots do not come with the server's achievement
    // states. Five of the ten that the first step needs give 0.5, a value a float holds exactly,
    // so comparing with == works.
    EXPECT_TRUE(
        Game().RunUntil([] { return Get(AchievementType::HeadShooter).CollectStepStateList()[0].Progress == 0.5f; }, 5))
        << "counted on the device";
    // Rookie's step 0 is the one step that went to completed. Its next step and the headshot step
    // merely moved forward, which logs nothing here.
    EXPECT_EQ(analytics::LoggedEvents("StepCompleted").size(), 1u);
}

/// A flag whose answer the test gives.
class HeldFeatureFlag final : public IAchievementsFeatureFlag {
public:
    Signal<>& AvailabilityChanged() override { return availabilityChanged; }
    bool Enabled() const override { return enabled; }
    // Counts the request and raises no signal, so the app stays without an answer until the test
    // raises availabilityChanged itself.
    void UpdateAvailability() override { ++asked; }

    // The signal carries no value, so a listener has to read Enabled() to learn the answer. A test
    // therefore sets enabled first and raises the signal second.
    Signal<> availabilityChanged;
    bool enabled = false;
    int asked = 0;
};

// Replaces the flag while the app is still offline. Had the app kept its first flag, a
// getFeatureFlag request would show up at the server once connected.
TEST_F(AchievementsTest, AFlagPutInPlaceBeforeTheFirstConnectionIsTheOneAskedAndHeard) {
    CreateApp();
    SkipTo(Veteran);
    SwitchOn();
    const auto flag = std::make_shared<HeldFeatureFlag>();
    Root().SetFeatureFlag(flag);
    EXPECT_EQ(&Root().FeatureFlag(), flag.get());

    Connect();
    ASSERT_TRUE(Game().RunUntil([&] { return flag->asked == 1; }, 5));
    // Nothing is expected to happen here, so there is no condition to wait for. The fixed second
    // gives a wrong request time to show itself before the two checks.
    Game().Seconds(1);
    EXPECT_TRUE(Game().Server().Requests("achievementsHandler.getFeatureFlag").empty())
        << "the first flag is not asked";
    EXPECT_TRUE(Game().Server().Requests("achievementsHandler.updateAchievements").empty()) << "no answer yet";

    flag->enabled = true;
    flag->availabilityChanged();
    ASSERT_TRUE(Game().RunUntil(
        [this] { return Game().Server().Requests("achievementsHandler.updateAchievements").size() == 1; }, 5));
    // The flag is still on, so this is the same answer heard again. It must not start a second
    // update.
    flag->availabilityChanged();
    Game().Seconds(1);
    EXPECT_EQ(Game().Server().Requests("achievementsHandler.updateAchievements").size(), 1u) << "the start runs once";
}

// Follows one prize from the tier's information through the collect, the balances and the logged
// events to the report of the next start.
TEST_F(AchievementsTest, AWonMissionUpdatesTheSinglePlayerGroupAndACollectPaysTheTiersPrize) {
    Open();
    // Level 5 completes Rookie's steps 0 and 1 together. Only step 1 is collected below, which the
    // totals at the end rely on.
    SetXpLevel(5);
    BackFromAMission();
    ASSERT_EQ(StatusOf(AchievementType::Rookie, 1), Completed);

    AchievementRewards& rewards = Root().RewardsRepository();
    bool available = false;
    // Subscribed before the request, so that the answer cannot be missed however soon it comes.
    const Subscription told = rewards.InformationAvailable.Subscribe([&] { available = true; });
    rewards.RequestInformation();
    ASSERT_TRUE(Game().RunUntil([&] { return available; }, 5));
    // The handler refers to a local variable, so it must not stay subscribed past this test.
    rewards.InformationAvailable.Unsubscribe(told);
    // The result is empty for a step without a prize, as step 7 shows below, so it may be
    // dereferenced only once the tier's information has arrived.
    const metagame::CurrencyReward prize = *rewards.GetRewardsForAchievementStep({AchievementType::Rookie, 1});
    EXPECT_EQ(prize.gold, 1000);
    EXPECT_EQ(prize.gems, 2);
    EXPECT_EQ(rewards.GetAchievementTier(AchievementType::Rookie)->Name(), "Copper");
    EXPECT_FALSE(rewards.GetRewardsForAchievementStep({AchievementType::Rookie, 7})) << "past the tier's steps";

    // The balances are read just before the collect and compared as differences, so the test does
    // not depend on what the veteran starts with.
    const int gems = App::User().HardCurrency();
    const std::int64_t gold = App::User().SoftCurrency();
    Root().GetAchievements().CollectStepRewards({AchievementType::Rookie, 1});
    ASSERT_TRUE(Game().RunUntil([] { return StatusOf(AchievementType::Rookie, 1) == Collected; }, 5));
    EXPECT_EQ(App::User().HardCurrency(), gems + 2);
    EXPECT_EQ(App::User().SoftCurrency(), gold + 1000);
    // The collect's economy transaction goes out first, then the event with the step and its three amounts.
    const std::vector<JsonValue> events = analytics::LoggedEvents();
    const auto collected = std::ranges::find_if(
        events, [](const JsonValue& event) { return event["event"].AsString() == "StepCollected"; });
    ASSERT_NE(collected, events.end());
    // The event before the collected one is read next through collected - 1, which is valid only
    // if the collected one is not the first.
    ASSERT_NE(collected, events.begin());
    const JsonValue transaction = (*(collected - 1))["parameters"];
    EXPECT_EQ((*(collected - 1))["event"].AsString(), "catalog.games.karvex.EconomyTransaction");
    EXPECT_EQ(transaction["feature_name"].AsString(), "Achievement.Reward");
    EXPECT_EQ(transaction["feature_action"].AsString(), "CollectedReward");
    EXPECT_EQ(transaction["transaction_source"].AsString(), "Achievements");
    EXPECT_EQ(transaction["currency_gained"].AsString(), R"({"Soft":1000,"Hard":2})");
    // The whole text is compared, so the names, their order and the numbers being sent as strings
    // are all part of what is checked.
    EXPECT_EQ((*collected)["parameters"].Dump(), R"({"AchievementStep":"1","AchievementType":"Rookie",)"
                                                 R"("GoldRewards":"1000","GemRewards":"2","TokenRewards":"0"})");
    // The step is already collected, so its status will not change and cannot be waited for. A
    // second of play gives a wrong payment time to arrive.
    Root().GetAchievements().CollectStepRewards({AchievementType::Rookie, 1});
    Game().Seconds(1);
    EXPECT_EQ(App::User().HardCurrency(), gems + 2) << "the server refuses a second collect";
    EXPECT_EQ(analytics::LoggedEvents("StepCollected").size(), 1u);

    // The next start reports, from the saved steps, each achievement with a step done and the totals.
    App::ForceSaveGame();
    Relaunch();
    // Step 1 was collected and step 0 is completed but still uncollected. Each of the two steps
    // counts in one total, which is why both totals are 1.
    const std::vector<JsonValue> status = analytics::LoggedEvents("AchievementStatus");
    ASSERT_FALSE(status.empty());
    // No badge is claimable or claimed yet: the two lists are empty, which the wrapper sends as "none".
    EXPECT_EQ(status.back()["parameters"].Dump(),
              R"({"Status":"[Rookie, 2]","TotalCompletedSteps":"1","TotalCollectedSteps":"1",)"
              R"("UnlockedBadges":"none","CollectedBadges":"none"})");
}

// A collect whose answer comes while a mission is under way is on disk with the next frame, the prize with the step
// that the server now holds as collected, so that a run ended before the next save loses neither.
TEST_F(AchievementsTest, ACollectedPrizeIsWrittenAtOnceEvenInTheMiddleOfAMission) {
    Open();
    SetXpLevel(5);
    BackFromAMission();
    ASSERT_EQ(StatusOf(AchievementType::Rookie, 1), Completed);
    const std::int64_t gold = App::User().SoftCurrency();
    // Reads the save file anew at each call, so a result shows what has been written up to that
    // moment and not what the app holds in memory.
    const auto onDisk = [this] { return Game().SavedState(App::SaveFilePath() + ".bin")["save"]; };
    const auto goldOnDisk = [](const JsonValue& save) {
        // The fallback of -1 keeps a missing entry from passing for a balance of zero.
        return save["UserProfile"]["Inventory"]["Items"]["5f1c0a01"]["Amount"].AsInt(-1);
    };
    // The saved entries are searched by their own achievement id and step number, since both
    // together name a step.
    const auto stateOnDisk = [](const JsonValue& save, int step) {
        for (const JsonMember& member : save["SaveRepository"]["AchievementCache"].Members()) {
            const JsonValue& element = member.value;
            if (element["AchievementId"].AsString("") == "Rookie" && element["StepNumber"].AsInt(-1) == step)
                return element["StepState"].AsString("");
        }
        return std::string();
    };
    // Memory and disk agree before the collect, so the extra 1000 found on disk later can come
    // only from the prize.
    ASSERT_EQ(goldOnDisk(onDisk()), gold);

    // A bare scene object with a controller in the Sniping state is enough to count as a mission
    // under way. No level has to be loaded for it.
    SceneObject& mission = SceneObject::Create("Mission");
    mission.AddComponent("EventManager");
    mission.AddComponent<level::LevelController>().SetState(level::LevelController::LevelState::Sniping);
    Root().GetAchievements().CollectStepRewards({AchievementType::Rookie, 1});
    ASSERT_TRUE(Game().RunUntil([] { return StatusOf(AchievementType::Rookie, 1) == Collected; }, 5));
    // One frame is the limit under test. A longer run here would also let a later, unrelated save
    // make the checks pass.
    Game().Frames(1);
    const JsonValue save = onDisk();
    EXPECT_EQ(goldOnDisk(save), gold + 1000);
    EXPECT_EQ(stateOnDisk(save, 1), "Collected");
    DestroyImmediate(mission);
}

// Each purchase made while the menus are up asks the purchase group to update; one made while a level is loaded asks
// nothing, until the menus are back.
TEST_F(AchievementsTest, APurchaseUpdatesThePurchaseGroupOnlyWhileTheMenusAreUp) {
    Open();
    // The test has a policy of its own beside the app's, so the list below records this one's
    // triggers and no others.
    PurchaseUpdatePolicy policy;
    std::vector<std::vector<AchievementType>> triggers;
    policy.TriggerUpdate().Subscribe([&](const std::vector<AchievementType>& types) { triggers.push_back(types); });
    // Enough that no purchase fails for lack of money, since a failed one would make the trigger
    // counts meaningless.
    App::User().SetSoftCurrency(10'000'000);
    // Each time another part, so that no upgrade waits for an earlier one.
    int bought = 0;
    // Called four times in this test, each time for the next part in the list, hence the check for
    // more than three parts. The frame at the end lets the purchase reach the policy before the
    // test counts.
    const auto buy = [this, &bought] {
        const auto& parts = App::User().FirstWeapon().PartsUpgrades();
        ASSERT_GT(parts.size(), 3u);
        App::Store().Buy(
            &*parts[static_cast<std::size_t>(bought++)],
            [](store::BuyResult result) { EXPECT_TRUE(store::IsSuccess(result)); }, store::Currency::Soft);
        Game().Frames(1);
    };
    using enum AchievementType;
    // The lists are compared as vectors, so the order of the types matters as well as their
    // presence.
    const std::vector<AchievementType> purchases{ApprenticeCollector, MasterCollector, WeaponsMaster};
    buy();
    buy();
    ASSERT_EQ(triggers.size(), 2u);
    for (const auto& types : triggers) EXPECT_EQ(types, purchases);

    // The policy goes by these two signals to tell a level from the menus, so raising them is
    // enough and nothing is actually loaded.
    App::LevelLoaded()("Harbour", 1);
    buy();
    EXPECT_EQ(triggers.size(), 2u) << "not while a level is loaded";
    App::MenusLoaded()();
    buy();
    EXPECT_EQ(triggers.size(), 3u);
}

TEST_F(AchievementsTest, BackInTheMenusTheLevelPlayedChoosesTheGroupAndAnArenaResultIsHeardOnceForTheMatchThatAsked) {
    Open();
    PostGamePlayedUpdatePolicy policy;
    std::vector<std::vector<AchievementType>> triggers;
    policy.TriggerUpdate().Subscribe([&](const std::vector<AchievementType>& types) { triggers.push_back(types); });
    using enum AchievementType;
    using Type = campaign::LevelType;

    // The menus at start-up come before any level.
    App::SetCurrentLevel(nullptr);
    App::MenusLoaded()();
    EXPECT_TRUE(triggers.empty());

    campaign::LevelData& level = App::User().Regions()[0].NormalLevels()[0];
    // The level belongs to the profile and its type is changed several times below, so the type is
    // kept in order to be put back.
    const Type played = level.LevelType();
    App::SetCurrentLevel(Ref(&level));
    App::MenusLoaded()();
    // The same level is used again with another type, so the difference between the two triggers
    // can come only from the type.
    level.SetLevelType(Type::WorldTour);
    App::MenusLoaded()();
    ASSERT_EQ(triggers.size(), 2u);
    EXPECT_EQ(triggers[0], (std::vector{Rookie, WorldSaver, HeadShooter, StrikingOut}));
    EXPECT_EQ(triggers[1], (std::vector{MasterOfZivazAru, BlackOps, Specialist})) << "a tournament level";

    // A match result counts only after the match asked, and only for an arena level.
    const pvp::MatchEndResult result;
    // The first result comes before any request to listen. The second follows a request made while
    // the level is still a WorldTour one. Neither may trigger, so the count stays at 2.
    pvp::ArenaIngameController::OnMatchResultReceived()(result);
    policy.UpdatePolicyEvents();
    pvp::ArenaIngameController::OnMatchResultReceived()(result);
    EXPECT_EQ(triggers.size(), 2u);
    level.SetLevelType(Type::Arena);
    // Asking twice must not register two listeners, or the one result would trigger twice and the
    // count would be 4 instead of 3.
    policy.UpdatePolicyEvents();
    policy.UpdatePolicyEvents();
    pvp::ArenaIngameController::OnMatchResultReceived()(result);
    // Restored before the ASSERT, which would leave the test on failure and skip anything after
    // it.
    level.SetLevelType(played);
    ASSERT_EQ(triggers.size(), 3u) << "one result for the match that asked, however often it asked";
    EXPECT_EQ(triggers[2], (std::vector{Duelist, Conqueror, MasterConqueror, Killer, MasterSerialKiller,
                                        MasterOfTheArena, HeadShooter, StrikingOut}));
}

// While the flag is off the factory's policy hears nothing; once it is on, its policy passes on the lists of both the
// post-game and the purchase policy, and hands a match's request to listen on to the post-game one.
TEST_F(AchievementsTest, TheFactorysPolicyTriggersOnlyWhileTheFeatureIsOn) {
    CreateApp();
    SkipTo(Veteran);
    // The factory reads the flag again at each Get, so the flag must live at least as long as the
    // factory and is declared before it.
    HeldFeatureFlag flag;
    UpdatePolicyFactory factory(flag);
    campaign::LevelData& level = App::User().Regions()[0].NormalLevels()[0];
    const campaign::LevelType played = level.LevelType();
    App::SetCurrentLevel(Ref(&level));
    App::User().SetSoftCurrency(10'000'000);
    const auto& parts = App::User().FirstWeapon().PartsUpgrades();
    ASSERT_GT(parts.size(), 1u);
    std::size_t bought = 0;
    const pvp::MatchEndResult result;
    // Goes through the three moments that can trigger: back in the menus after a primary mission,
    // a purchase, and an arena result that was asked for. Their order gives the order of the lists
    // checked below. The level's type is put back at the end, so the next round again starts from
    // a primary mission.
    const auto everyMoment = [&](IAchievementUpdatePolicy& policy) {
        App::MenusLoaded()();
        // The counter runs on between the two rounds, so each buys a different part. Two rounds
        // need the more than one part checked above.
        App::Store().Buy(&*parts[bought++], [](store::BuyResult) {}, store::Currency::Soft);
        Game().Frames(1);
        level.SetLevelType(campaign::LevelType::Arena);
        policy.UpdatePolicyEvents();
        pvp::ArenaIngameController::OnMatchResultReceived()(result);
        level.SetLevelType(played);
    };

    std::vector<std::vector<AchievementType>> triggers;
    const auto record = [&](const std::vector<AchievementType>& types) { triggers.push_back(types); };
    const auto off = factory.Get();
    off->TriggerUpdate().Subscribe(record);
    everyMoment(*off);
    EXPECT_TRUE(triggers.empty());

    flag.enabled = true;
    const auto on = factory.Get();
    on->TriggerUpdate().Subscribe(record);
    // The policy obtained while the flag was off is still alive and still records into the same
    // list. The exact count of 3 therefore also shows that it stays silent after the flag has
    // turned on.
    everyMoment(*on);
    using enum AchievementType;
    ASSERT_EQ(triggers.size(), 3u);
    EXPECT_EQ(triggers[0], AchievementGroups::SinglePlayerAchievements());
    EXPECT_EQ(triggers[1], AchievementGroups::PurchaseAchievements());
    EXPECT_EQ(triggers[2], AchievementGroups::PvPAchievements());
    App::SetCurrentLevel(nullptr);
}

// Takes a badge through its states: claimable after five collected steps, claimed, equipped and
// taken off again.
TEST_F(AchievementsTest, AfterTheLastStepTheBadgeIsClaimedEquippedAndSwappedForAnother) {
    Open();
    // High enough to complete all five Rookie steps in one update, so the loop below has only to
    // collect them.
    SetXpLevel(30);
    BackFromAMission();
    for (int step = 0; step < 5; ++step) {
        Root().GetAchievements().CollectStepRewards({AchievementType::Rookie, step});
        ASSERT_TRUE(Game().RunUntil([step] { return StatusOf(AchievementType::Rookie, step) == Collected; }, 5));
    }
    // The badge becomes claimable on the server with the last collect. The device is told of it by
    // an update, so one is asked for here.
    Root().GetAchievements().Update({AchievementType::Rookie});
    ASSERT_TRUE(Game().RunUntil([] { return Get(AchievementType::Rookie).Badge().IsClaimAvailable(); }, 5));
    std::vector<AchievementType> equipped;
    Root().BadgesAggregate().EquippedBadgeChanged.Subscribe(
        [&](const AchievementBadgesAggregate::EquippedBadgeChangedData& data) {
            // No badge equipped is reported as a null pointer, which is recorded as None. The list
            // then shows the change without a badge first and the one with Rookie's second.
            equipped.push_back(data.Current ? data.Current->GetAchievementType() : AchievementType::None);
        });
    Root().GetAchievements().ClaimBadge(AchievementType::Rookie);
    ASSERT_TRUE(Game().RunUntil([] { return Get(AchievementType::Rookie).Badge().IsClaimed(); }, 5));
    Root().GetAchievements().EquipBadge(AchievementType::Rookie);
    ASSERT_TRUE(Game().RunUntil([] { return Root().BadgesAggregate().GetCurrentlyEquippedBadge() != nullptr; }, 5));
    EXPECT_EQ(Root().BadgesAggregate().GetCurrentlyEquippedBadge()->GetAchievementType(), AchievementType::Rookie);
    EXPECT_EQ(equipped, (std::vector<AchievementType>{AchievementType::None, AchievementType::Rookie}));

    // Equipping the badge that is already equipped takes it off, so the same call serves as a
    // toggle.
    Root().GetAchievements().EquipBadge(AchievementType::Rookie);
    ASSERT_TRUE(Game().RunUntil([] { return Root().BadgesAggregate().GetCurrentlyEquippedBadge() == nullptr; }, 5));
    EXPECT_TRUE(Get(AchievementType::Rookie).Badge().IsClaimed()) << "unequipped, still claimed";
    EXPECT_EQ(analytics::LoggedEvents("BadgeClaimed").size(), 1u);
}

// Crosses the limit of the first step one headshot at a time: 9 of 10 give 0.9 and leave it in
// progress, while the tenth completes it and starts the next.
TEST_F(AchievementsTest, TenHeadshotsCompleteTheFirstHeadshotStepOnTheDeviceAndItSurvivesARelaunch) {
    Open();
    SetMetric("pvp_fatal_headshots", 9);
    BackFromAMission();
    EXPECT_EQ(StatusOf(AchievementType::HeadShooter, 0), InProgress);
    EXPECT_FLOAT_EQ(Get(AchievementType::HeadShooter).CollectStepStateList()[0].Progress, 0.9f);
    SetMetric("pvp_fatal_headshots", 10);
    BackFromAMission();
    ASSERT_EQ(StatusOf(AchievementType::HeadShooter, 0), Completed);
    EXPECT_EQ(StatusOf(AchievementType::HeadShooter, 1), InProgress);
    // The second argument is what the cache returns for a step it does not hold. Since it differs
    // from Completed, the check passes only if the step was really stored.
    EXPECT_EQ(Root().ProgressCache().GetStatus({AchievementType::HeadShooter, 0}, AwaitingStart), Completed);

    App::ForceSaveGame();
    Relaunch();
    EXPECT_EQ(StatusOf(AchievementType::HeadShooter, 0), Completed) << "from the saved cache, before any answer";
    Connect();
    // The collect goes to the server, so it needs the connection. The step's completed state it
    // builds on comes from the previous run's save.
    Root().GetAchievements().CollectStepRewards({AchievementType::HeadShooter, 0});
    ASSERT_TRUE(Game().RunUntil([] { return StatusOf(AchievementType::HeadShooter, 0) == Collected; }, 5));
}

// The device's own steps of StrikingOut and WorldSaver, counted from the player's campaign and from the levels it
// plays, before any server has answered.
TEST_F(AchievementsTest, TheDeviceCountsFailedPrimariesRegionsAndRunsOfMissesInSpecialOperations) {
    CreateApp();
    SkipTo(Veteran);
    profile::RegionList& regions = App::User().Regions();
    ASSERT_GT(regions.Count(), 2);
    // The case below needs a locked region, so the veteran's progress is checked here instead of
    // being assumed.
    ASSERT_FALSE(regions[1].IsUnlocked());

    // Only a primary mission of an unlocked region counts, and one is enough.
    FailedPrimaryMissionProgressProvider failed(std::make_shared<TotalFailedPrimaries>());
    int reported = 0;
    failed.ProgressAvailable().Subscribe([&] { ++reported; });
    regions[0].SpecialLevels()[0].SetNumberOfFails(2);
    regions[1].NormalLevels()[0].SetNumberOfFails(1);
    failed.RequestProgress();
    EXPECT_FLOAT_EQ(failed.NormalizedProgress(), 0) << "a special operation, and a locked region";
    // Four fails in all are more than the one needed, and the progress still stops at 1.
    regions[0].NormalLevels()[1].SetNumberOfFails(1);
    regions[0].NormalLevels()[2].SetNumberOfFails(3);
    failed.RequestProgress();
    EXPECT_FLOAT_EQ(failed.NormalizedProgress(), 1);
    // Each request is answered with a report, even the first, which found no progress.
    EXPECT_EQ(reported, 2);

    // A region's completion counts its special operations as much as its missions; the steps take the mean of theirs,
    // a region the player does not have counting as none.
    campaign::RegionData& second = regions[1];
    // This region is still locked, yet its completion is reported all the same: the lock matters
    // to the failed missions above and not here.
    for (const auto& level : second.NormalLevels()) level->SetIsCompleted(true);
    for (const auto& level : second.SpecialLevels()) level->SetIsCompleted(false);
    const int missions = second.NormalLevels().Count();
    const int total = missions + second.SpecialLevels().Count();
    RegionCompletionReporter report;
    EXPECT_FLOAT_EQ(report.GetRegionProgress(1), static_cast<float>(missions) / static_cast<float>(total));
    // The count is one past the last index, so it stands for a region the player does not have and
    // gives 0 instead of reading beyond the list.
    EXPECT_FLOAT_EQ(report.GetRegionProgress(regions.Count()), 0);

    struct Halves final : IRegionCompletionReport {
        float GetRegionProgress(int region) const override { return region == 4 ? 0.5f : region < 10 ? 1.0f : 0; }
    };
    // The upper bound is not included. Regions 1 to 9 give eight whole ones and a half, 8.5 of 9,
    // whereas taking in region 10, which is 0, would give 8.5 of 10.
    RegionProgressProvider worldSaver(1, 10, std::make_shared<Halves>());
    worldSaver.RequestProgress();
    EXPECT_FLOAT_EQ(worldSaver.NormalizedProgress(), 8.5f / 9) << "regions 1 to 9, one of them half done";

    // A run of misses goes on from one special operation to the next, whatever is played in between; a hit ends it.
    ConsecutiveMissedShotsInSpecialOperations misses;
    // The counter is a local, so the shared pointer gets a deleter that does nothing. The counter
    // is declared first and so outlives the step that points to it.
    SpecialOpsMissedConsecutiveShots step(std::shared_ptr<const ITotalsProvider>(&misses, [](auto*) {}),
                                          LerpProgressDecorator(0, 3));
    // Plays one level from a string of shots, where x is a miss and any other letter a hit. The
    // level is made current before the controller exists, because the controller announces itself
    // during its setup.
    const auto play = [](campaign::LevelData& level, const std::string& shots) {
        App::SetCurrentLevel(Ref(&level));
        SceneObject& mission = SceneObject::Create("Mission");
        mission.AddComponent("EventManager");
        // The controller announces itself as it is set up, and its coming end as it is destroyed.
        auto& controller = mission.AddComponent<level::LevelController>();
        for (const char shot : shots) shot == 'x' ? controller.ShotMissed() : controller.ShotHit();
        // Destroyed at once and not at the end of a frame, so the end of this mission is announced
        // before the next one is set up.
        DestroyImmediate(mission);
    };
    campaign::LevelData& specOps = regions[0].SpecialLevels()[0];
    campaign::LevelData& primary = regions[0].NormalLevels()[0];
    // The run goes 1, 0, 1, 2 over these four shots. The hit that ends the primary mission must
    // not reset it, so the single miss after that makes 3, the number at which the step is full.
    play(specOps, "xoxx");
    play(primary, "xxxxo");
    EXPECT_EQ(misses.GetTotal(), 2) << "misses of a primary mission count for nothing";
    play(specOps, "x");
    EXPECT_EQ(misses.GetTotal(), 3);
    step.RequestProgress();
    EXPECT_FLOAT_EQ(step.NormalizedProgress(), 1);
    App::SetCurrentLevel(nullptr);
}

// A headshot step waits for both halves of the count. Offline only the device's half comes, and the step keeps the
// progress it was seeded with; once connected, the server's first answer pairs with it, and the second, with no
// device half left to pair with, changes nothing.
TEST_F(AchievementsTest, AHeadshotStepTakesANewProgressOnlyFromBothHalvesOfTheCount) {
    CreateApp();
    SkipTo(Veteran);
    TotalHeadshotsProgressProvider provider(std::make_shared<profilehub::PlayerMetrics>(),
                                            LerpProgressDecorator(0, 10));
    // A value that no count here would produce, as the true one is 0. It therefore shows both that
    // nothing was written too early and that the real answer did replace it.
    provider.SetNormalizedProgress(0.25f);
    int reported = 0;
    provider.ProgressAvailable().Subscribe([&] { ++reported; });
    // Asked twice on purpose, so that two server answers are due after connecting while there is a
    // single device half for them to pair with.
    provider.RequestProgress();
    provider.RequestProgress();
    Game().Seconds(1);
    EXPECT_EQ(reported, 0);
    EXPECT_FLOAT_EQ(provider.NormalizedProgress(), 0.25f) << "offline: the stored progress stays";

    Connect();
    ASSERT_TRUE(Game().RunUntil([&] { return reported > 0; }, 5));
    // The wait above ends with the first report. This second leaves room for the other answer,
    // without which the count of 1 would prove little.
    Game().Seconds(1);
    EXPECT_EQ(reported, 1);
    EXPECT_FLOAT_EQ(provider.NormalizedProgress(), 0) << "no headshot yet, in the campaign or the arena";
}

// Needs no running game: the scripted handler answers within the call, so the result can be
// checked on the very next line.
TEST(AchievementsSync, BadAnswersAreSkippedOrClampedAndBadgeFlagsNeverGoBack) {
    AchievementProgressCache cache;
    BadgesCache badges;
    ScriptedAchievementsHandler handler;
    AchievementsSynchronizer synchronizer(cache, badges, handler);
    // Step 0 has a progress above 1, step 1 a status that does not exist, and the keys 77 and x5
    // name no achievement. Key 16 is MasterSerialKiller, as the checks below show.
    handler.answer = JsonValue::Parse(R"({"code": "KVX-200", "achievements": {
        "0": {"steps": [{"stepNumber": 0, "progress": 1.7, "stepStatus": 2},
                        {"stepNumber": 1, "progress": -2, "stepStatus": 9},
                        {"stepNumber": 2, "progress": 0.5, "stepStatus": 1}],
              "badgeClaimed": true, "badgeClaimAvailable": true},
        "77": {"steps": [{"stepNumber": 0, "progress": 1, "stepStatus": 2}]},
        "x5": {"steps": []},
        "16": {"steps": [], "badgeClaimed": true, "isBadgeEquipped": true}}})");
    bool done = false;
    // Only Rookie is asked for, yet what the answer says of other known achievements is merged
    // too, as the equipped badge of MasterSerialKiller shows.
    synchronizer.Update({AchievementType::Rookie}, [&] { done = true; });
    EXPECT_TRUE(done);
    // The 1.7 of the answer is cut to the top of the range. The fallback of -1 could not be
    // mistaken for a stored progress.
    EXPECT_FLOAT_EQ(cache.GetProgress({AchievementType::Rookie, 0}, -1), 1.0f);
    EXPECT_EQ(cache.GetStatus({AchievementType::Rookie, 1}, Collected), Collected) << "no such status: not written";
    EXPECT_FLOAT_EQ(cache.GetProgress({AchievementType::Rookie, 2}, -1), 0.5f);
    // These are Rookie's steps 0 and 2. Step 1 is dropped whole for its bad status, so its
    // progress of -2 is not stored either.
    EXPECT_EQ(cache.CachedSteps().size(), 2u) << "no unknown type";
    EXPECT_TRUE(badges.IsClaimAvailable(AchievementType::Rookie)) << "the last flag written wins";
    EXPECT_TRUE(badges.IsEquipped(AchievementType::MasterSerialKiller));

    // This answer leaves the badge flags out, which counts as false. The badge equipped by the
    // first answer must remain so.
    handler.answer = JsonValue::Parse(R"({"code": "KVX-200", "achievements": {"16": {"steps": []}}})");
    // Without a success handler the answer is merged all the same.
    synchronizer.Update({AchievementType::MasterSerialKiller});
    EXPECT_TRUE(badges.IsEquipped(AchievementType::MasterSerialKiller)) << "false flags write nothing";
}

/// A veteran who plays, with achievements switched on.
class AchievementsInPlay : public GameTest {
protected:
    static AchievementsAppDelegate& Root() { return App::AchievementsApplication(); }
    static float HeadshotProgress() {
        return Root().GetAchievements().GetByType(AchievementType::HeadShooter)->CollectStepStateList()[0].Progress;
    }

    /// Wins the city's first primary mission again with one headshot, and comes back to the home screen.
    void WinWithAHeadshot() {
        // The order of the steps is that of a real player: the briefing has to appear before its
        // button is tapped, and the view is zoomed before the head is aimed at. The pauses give
        // each screen time to settle.
        Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
        Game().Drag("ZoomArea", {0, 260});
        Game().Seconds(1);
        Game().Aim("Accountant/Head");
        Game().Hold("Fire");
        Game().Frames(2);
        Game().Release();
        Game().Seconds(2);
        Game().PressKey(Key::Space);
        // The results appear some time after the shot, so the wait is a long one. Going home
        // afterwards loads the menus, which is the moment the headshot step is counted again.
        ASSERT_TRUE(Game().RunUntil([&] { return bool(Game().Find("TotalLine")); }, 30));
        GotoMenus(menus::MenusScreen::Home);
    }
};

TEST_F(AchievementsInPlay, AHeadshotInAnOrdinaryMissionCountsTowardTheHeadshotStepOnTheDeviceAndStaysAfterARelaunch) {
    Boot(Veteran);
    Game().Server().WithWorld(
        [](backend::World& world) { world.backendConfig.Set("achievements", JsonValue::Object({{"enabled", true}})); });
    // The switch was set after the first run had started. A new run asks for the flag from the
    // beginning and so gets the new answer.
    Relaunch();
    menus::SkipMenuTutorials();
    ASSERT_TRUE(Game().RunUntil([] { return Root().FeatureFlag().Enabled(); }, 10));
    Game().Seconds(1);
    EXPECT_FLOAT_EQ(HeadshotProgress(), 0) << "no headshot yet, in the campaign or the arena";

    WinWithAHeadshot();
    ASSERT_TRUE(Game().RunUntil([] { return HeadshotProgress() > 0; }, 10)) << "counted from the local statistics";
    EXPECT_FLOAT_EQ(HeadshotProgress(), 0.1F) << "one of the first step's ten";
    App::ForceSaveGame();
    // The check follows the relaunch without any waiting, so the value has to come from what was
    // just saved.
    Relaunch();
    EXPECT_FLOAT_EQ(HeadshotProgress(), 0.1F) << "from the saved cache";
}

}  // namespace
}  // namespace karvex::achievements
