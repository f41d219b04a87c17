/*
 * Checks campaign progress at three levels: through a running app, on the save repository alone,
 * and on level assets read from small JSON texts. The app tests share a fixture that looks cities
 * up in the user's data, wins levels directly on their data and relaunches to see what the save
 * kept. The repository tests load hand-built save objects and compare what Save writes back. The
 * content tests build one asset each and ask it which entry, reward or difficulty it resolves to.
 * Nearly all app tests run offline; the one about the server's copy of the daily weapon connects
 * first.
 */
#include <gmock/gmock.h>

#include <limits>
#include <set>
#include <tuple>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/content/asset.h"
#include "engine/content/content_check.h"
#include "engine/content/content_source.h"
#include "engine/physics/collider.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/campaign/daily/daily_mission.h"
#include "game/campaign/daily/daily_mission_data.h"
#include "game/campaign/model/banned_levels.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/level/scene/scene_utilities.h"
#include "game/weapons/model/weapon_data.h"
#include "support/engine/engine_test.h"
#include "support/game/authored_mission.h"
#include "support/game/game_test.h"

namespace karvex::campaign {
namespace {

using app::App;

// Fixture for the tests that need a whole app. City() goes through App::User() on each call, so
// tests call it again after a relaunch instead of keeping a reference from before it.
class Campaign : public GameTest {
protected:
    static RegionData& City(int number = 0) { return App::User().Regions()[number]; }

    static void StartAndWin(LevelData& level) {
        level.Start();
        level.Win();
    }

    // The pause has to come before the relaunch: it is the only step here that gives the game an
    // occasion to save, and the tests then read back what was kept.
    void SaveAndRelaunch() {
        Game().Pause();
        Relaunch();
    }
};

TEST_F(Campaign, AFirstWinPaysInFullAndMovesTheSelectionOn) {
    CreateApp({.offline = true});
    LevelData& first = City().NormalLevels()[0];
    first.Start();
    first.Fail();
    first.Start();
    first.SetRecentHeadshots(2);
    EXPECT_EQ(first.NumberOfRecentFails(), 1);
    first.Win();

    // The first win pays the full 150 and 10 for each of the two headshots, 170 in all.
    EXPECT_EQ(first.RecentTotalSoftCurrencyReward(), 150 + 2 * 10);
    // Once won, the level quotes the replay reward, a tenth of 150. That is why the run's own
    // reward is checked apart from it.
    EXPECT_EQ(first.MissionReward().softCurrency, 15);
    // The run keeps the reward it started with.
    ASSERT_TRUE(first.RecentReward());
    EXPECT_EQ(first.RecentReward()->softCurrency, 150);
    EXPECT_EQ(first.NumberOfRecentFails(), 0);
    // Two attempts are the failed start and the won one. The win clears the recent fails but still
    // counts the failed attempt here.
    EXPECT_EQ(first.SaveInfo().NumberOfAttemptsUntilVictory, 2);
    EXPECT_EQ(City().NormalLevels().Selected()->Number(), 1);
}

// A replay pays a tenth, hard currency rounded half to even: 25 x 0.1 is 2.5 and pays 2, where a float's 0.1 pays 3.
TEST_F(Campaign, AReplayPaysATenthRoundedHalfToEven) {
    CreateApp({.offline = true});
    LevelData& first = City().NormalLevels()[0];
    // The level has to be won before the loop, since only a completed level quotes the reduced
    // reward.
    StartAndWin(first);
    // The halves show the rounding: 0.5 goes to 0, 2.5 to 2, 3.5 to 4 and 4.5 to 4, the even
    // neighbour each time. The 250 gives exactly 25 and needs no rounding.
    for (const auto& [authored, paid] : {std::pair{5, 0}, {25, 2}, {35, 4}, {45, 4}, {250, 25}}) {
        economy::RewardInfo reward = first.CurrentMissionInfo().RawMissionReward();
        reward.hardCurrency = authored;
        Reauthor(first.CurrentMissionInfo(), JsonValue::Object({{"_missionReward", ToJson(reward)}}));
        EXPECT_EQ(first.MissionReward().hardCurrency, paid) << authored;
    }
}

// Which primary missions can be played, by the completed marks of the nine: 0 for none, 1 for the first only, and so
// on.
TEST_F(Campaign, AListOpensEachMissionAfterACompletedOneAndItsTopIsTheFurthestOpen) {
    CreateApp({.offline = true});
    const LevelList& primary = City().NormalLevels();
    ASSERT_EQ(primary.Count(), 9);
    const auto numbers = [](auto&& levels) {
        std::vector<int> found;
        for (const Ref<LevelData>& level : levels) found.push_back(level->Number());
        return found;
    };
    struct Case {
        std::vector<int> completed;
        std::vector<int> unlocked;
        std::vector<int> reached;
        int top;
    };
    // Unlocked lists the missions that are open but not yet completed, and the first mission is
    // open from the start. With 0 and 2 completed, 1 and 3 are open and 3 is the top. With only 8
    // completed nothing follows it, so 0 alone is open, yet 8 is still the top because completed
    // missions count as reached.
    const Case cases[] = {
        {{}, {0}, {0}, 0},           {{0, 2}, {1, 3}, {0, 1, 2, 3}, 3},
        {{1}, {0, 2}, {0, 1, 2}, 2}, {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 8},
        {{8}, {0}, {0, 8}, 8},
    };
    for (const Case& test : cases) {
        // The cases share the nine save records, so the marks of the case before are cleared
        // first.
        for (const Ref<LevelData>& level : primary) level->SaveInfo().IsCompleted = false;
        for (int number : test.completed) primary[number].SaveInfo().IsCompleted = true;
        const std::string label = testing::PrintToString(test.completed);
        EXPECT_EQ(numbers(primary.Unlocked()), test.unlocked) << label;
        EXPECT_EQ(numbers(primary.UnlockedAndCompleted()), test.reached) << label;
        EXPECT_EQ(numbers(primary.Completed()), test.completed) << label;
        EXPECT_EQ(primary.Top()->Number(), test.top) << label;
        EXPECT_EQ(primary.IsAllCompleted(), test.completed.size() == 9U) << label;
    }
}

// A list finds a level by its unique id; designer data never gives two levels of a list one id, and a lookup that
// meets two fails rather than answering either.
TEST_F(Campaign, AListFindsALevelByItsOneUniqueId) {
    CreateApp({.offline = true});
    const LevelList& primary = City().NormalLevels();
    EXPECT_EQ(primary[primary[1].UniqueId()], &primary[1]);
    EXPECT_EQ(primary["NoSuchLevel"], nullptr);
    // The shipped cities keep to that in every list.
    for (const Ref<RegionData>& city : App::User().Regions()) {
        for (const auto& list : *city) {
            for (const Ref<LevelData>& level : *list) EXPECT_EQ((*list)[level->UniqueId()], level) << level->Name();
        }
    }

    // Makes a separate asset on each call, so the list below holds two different levels with one
    // id and not the same level twice.
    const auto twin = [] {
        auto level = CreateAsset<NormalLevelData>();
        ReadJsonText(R"({"_uniqueId": "Twin", "_missionInfo": {"_sceneName": "Wanted", "_missionCode": "Wanted"}})",
                     *level);
        return Ref<LevelData>(level.Get());
    };
    const LevelList twins(City(), LevelType::Normal, {twin(), twin()});
    EXPECT_THROW(twins["Twin"], InvalidOperationError);
    // The same list still answers null for an id that neither level has: only a lookup that
    // matches both throws, not the mere presence of twins.
    EXPECT_EQ(twins["Other"], nullptr);
}

TEST_F(Campaign, TheFifthSpecOpUnlocksTheNextCityForGood) {
    CreateApp({.offline = true});
    SkipTo({.primaryMissions = 9, .specOpsMissions = 4});
    EXPECT_FALSE(City(1).IsUnlocked());
    EXPECT_FLOAT_EQ(City().RegionCompletionRate(), 0.9F);

    // Index 4 is the fifth spec op. Its win moves the selected city on at once, before anything is
    // saved or loaded.
    StartAndWin(City().SpecialLevels()[4]);
    EXPECT_EQ(App::User().Regions().Selected(), &City(1));
    SaveAndRelaunch();
    EXPECT_TRUE(City(1).IsUnlocked());
    // The unlock reaches one city ahead only: the third needs the second city's own spec ops.
    EXPECT_FALSE(City(2).IsUnlocked());
    EXPECT_EQ(City().SelectedLevelType(), LevelType::Repetition);
}

// The next city comes to the device from the furthest city's fifth spec op, and a city that the player asked for stays
// while it is played at least every three days.
TEST_F(Campaign, ACityStaysOnTheDeviceWhileItIsNextInLineOrAskedForAndPlayed) {
    CreateApp({.offline = true});
    RegionData& top = City(0);
    RegionData& next = City(1);
    ASSERT_EQ(App::User().Regions().Top(), &top);
    ASSERT_FALSE(next.IncludedInBuild());
    EXPECT_EQ(top.Priority(), 130);
    EXPECT_EQ(next.Priority(), 101);
    EXPECT_TRUE(top.ShouldKeepCached());
    EXPECT_FALSE(next.ShouldKeepCached());

    next.SetIsRequested(true);
    Game().Pause();
    // One hour short of three days, so the request still holds. The two hours added next bring the
    // total to three days and one hour, and the request lapses.
    Game().Seconds(3 * 24 * 3600 - 3600);
    EXPECT_TRUE(next.ShouldKeepCached());
    Game().Seconds(2 * 3600);
    EXPECT_FALSE(next.IsRequested());
    // The lapse has to reach the save record as well as the live city, or the request would be
    // back after the next load.
    EXPECT_FALSE(next.SaveInfo().IsRequested);
    EXPECT_FALSE(next.ShouldKeepCached());

    // Three completed spec ops are not enough. The fourth makes the fifth the next to play, and
    // from then on the next city is kept without any request.
    for (int specOp = 0; specOp < 3; ++specOp) top.SpecialLevels()[specOp].SaveInfo().IsCompleted = true;
    EXPECT_FALSE(next.ShouldKeepCached());
    top.SpecialLevels()[3].SaveInfo().IsCompleted = true;
    EXPECT_TRUE(next.ShouldKeepCached());
}

// Only the second repetition is won, leaving an unplayed record in front of it. If the save left
// out unplayed records without holding their place, the win would come back on the first level.
TEST_F(Campaign, ProgressStaysWithItsLevelWhenEarlierOnesWereNeverPlayed) {
    CreateApp({.offline = true});
    StartAndWin(City().RepetitionLevels()[1]);
    SaveAndRelaunch();
    EXPECT_EQ(City().RepetitionLevels()[0].NumberOfWins(), 0);
    EXPECT_EQ(City().RepetitionLevels()[1].NumberOfWins(), 1);
    // Winning a repetition counts a win but does not complete it, so it stays playable.
    EXPECT_FALSE(City().RepetitionLevels()[1].IsCompleted());
}

TEST_F(Campaign, ARepetitionChangesOnlyWithAWin) {
    CreateApp({.offline = true});
    // Fetches the level anew on each call, because the test relaunches the app halfway and needs
    // the level of the app then running.
    const auto bounties = [] { return City().MainRepetitionLevelData().As<RepetitionLevelData>(); };
    const std::string scene = bounties()->SceneName();
    bounties()->Start();
    bounties()->Fail();
    SaveAndRelaunch();
    EXPECT_EQ(bounties()->SceneName(), scene);
    // A start and a fail leave the seed at 101, also across a relaunch. Each win below adds one,
    // so twenty wins bring it to 121.
    EXPECT_EQ(bounties()->RepetitionSeed(), 101);

    std::set<std::string> scenes;
    for (int win = 0; win < 20; ++win) {
        StartAndWin(*bounties());
        scenes.insert(bounties()->SceneName());
    }
    EXPECT_EQ(bounties()->RepetitionSeed(), 121);
    // The set is sorted, so the names are given in alphabetical order. The check asks that both
    // scenes turn up within the twenty wins and that no third one does.
    EXPECT_THAT(scenes, testing::ElementsAre("BountyFence", "BountyThief"));
}

// A skip moves a repetition or daily level on to its next mission as a win would, but starts nothing and tells nobody.
TEST_F(Campaign, ASkipCountsAWinWithoutARunOrAnEvent) {
    CreateApp({.offline = true});
    auto& bounties = dynamic_cast<RepetitionLevelData&>(City().RepetitionLevels()[0]);
    auto& daily = dynamic_cast<DailyMissionData&>(City().DailyLevels()[0]);
    // Works on the base type and takes the skip as a callable, since Skip is called on the
    // concrete level types that the casts above provide.
    const auto skip = [](LevelData& level, const auto& run) {
        int events = 0;
        const Subscription heard = City().LevelWon.Subscribe([&events](LevelType, LevelData&) { ++events; });
        // Two fails beforehand make the difference visible: the skip takes the recent fails from 2
        // to 0, while the total stays at 2.
        level.Fail();
        level.Fail();
        const int starts = level.NumberOfStarts();
        const int wins = level.NumberOfWins();
        run();
        EXPECT_EQ(level.NumberOfWins(), wins + 1) << level.UniqueId();
        EXPECT_EQ(level.NumberOfRecentFails(), 0) << level.UniqueId();
        EXPECT_EQ(level.NumberOfFails(), 2) << level.UniqueId();
        EXPECT_EQ(level.NumberOfStarts(), starts) << level.UniqueId();
        EXPECT_FALSE(level.IsCompleted()) << level.UniqueId();
        EXPECT_EQ(events, 0) << level.UniqueId();
        // The handler holds a reference to the local counter, so it must be gone before the lambda
        // returns and the next call adds its own.
        City().LevelWon.Unsubscribe(heard);
    };
    skip(bounties, [&] { bounties.Skip(); });
    skip(daily, [&] { daily.Skip(); });
}

TEST_F(Campaign, ABanOfASequentialLevelHoldsForOneWinCount) {
    CreateApp({.offline = true});
    // The 7 does not matter for FirstLight, a story mission, which is banned without a single win.
    // For the bounties the number counts: the entry with 0 bans nothing even at zero wins, and the
    // entry with 1 takes hold once the skip has brought the count to 1.
    const BannedLevels::LevelBan bans[] = {
        {"Nowhere", 0}, {"FirstLight", 7}, {"GreywaterBounties", 1}, {"GreywaterBounties", 0}};
    auto& bounties = dynamic_cast<RepetitionLevelData&>(City().RepetitionLevels()[0]);
    EXPECT_TRUE(BannedLevels::IsBannedOnList(City().NormalLevels()[0], bans));
    EXPECT_FALSE(BannedLevels::IsBannedOnList(bounties, bans));
    bounties.Skip();
    EXPECT_TRUE(BannedLevels::IsBannedOnList(bounties, bans));

    // A ban made with the id alone matches no win count of a sequential level, and bans any other level.
    const BannedLevels::LevelBan byIdAlone[] = {BannedLevels::LevelBan("GreywaterBounties"),
                                                BannedLevels::LevelBan("FirstLight")};
    EXPECT_FALSE(BannedLevels::IsBannedOnList(bounties, byIdAlone));
    EXPECT_TRUE(BannedLevels::IsBannedOnList(City().NormalLevels()[0], byIdAlone));
}

// A banned story mission is won once and then only refused; a banned repetition is won past, onto the next one.
TEST_F(Campaign, ABannedLevelIsCountedAsWonOnceOrUntilItsBannedRepetitionIsPast) {
    CreateApp({.offline = true});
    LevelData& first = City().NormalLevels()[0];
    LevelData& bounties = City().RepetitionLevels()[0];
    // The ids are spliced in from the live levels. The story mission is banned by its id alone,
    // the repetition only at a win count of 1.
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"App": {"BannedLevels": [
        {"Id": ")" + first.UniqueId() + R"("}, {"Id": ")" +
                                                  bounties.UniqueId() + R"(", "RepetitionNumber": 1}]}})");

    EXPECT_TRUE(BannedLevels::CheckSkipLevel(first));
    EXPECT_TRUE(first.IsCompleted());
    // Asked again, the check still says the level is to be skipped but must not count a second
    // win, hence the single win expected below.
    EXPECT_TRUE(BannedLevels::CheckSkipLevel(first));
    EXPECT_EQ(first.NumberOfWins(), 1);

    // At zero wins the ban does not match yet. The played win brings the count to 1, the next
    // check skips past it to 2, and at 2 the ban no longer applies. The two wins at the end are
    // thus one played and one skipped.
    EXPECT_FALSE(BannedLevels::CheckSkipLevel(bounties));
    StartAndWin(bounties);
    EXPECT_TRUE(BannedLevels::CheckSkipLevel(bounties));
    EXPECT_FALSE(BannedLevels::CheckSkipLevel(bounties));
    EXPECT_EQ(bounties.NumberOfWins(), 2);
    EXPECT_FALSE(bounties.IsCompleted());
}

TEST_F(Campaign, ADailyMissionOpensAgainAtMidnightWithAnotherWeapon) {
    CreateApp({.offline = true});
    SkipTo({.primaryMissions = 8});
    ASSERT_TRUE(App::DailyMission().DailyMissionsEnabled());
    App::User().Regions().SetSelectedLevel(&City().DailyLevels()[0]);
    const Ref<weapons::WeaponData> today = App::DailyMission().GenerateDailyMissionWeapon();
    EXPECT_TRUE(App::DailyMission().WillOfferWeapon());
    StartAndWin(City().DailyLevels()[0]);
    // The win draws the next weapon at once, although the mission itself stays closed until
    // midnight.
    EXPECT_NE(App::DailyMission().GenerateDailyMissionWeapon(), today);

    SaveAndRelaunch();
    const DateTime now = App::DateTime().UtcNow();
    Game().Pause();
    // Goes to 30 seconds before the next midnight UTC. At 10:00, for instance, midnight is 50400
    // seconds away and the step is 50370. The 60 seconds that follow end half a minute into the
    // new day.
    Game().Seconds(static_cast<float>((now.Date().AddDays(1) - now).TotalSeconds()) - 30);
    EXPECT_FALSE(App::DailyMission().CanPlayDailyMission());
    Game().Seconds(60);
    EXPECT_TRUE(App::DailyMission().CanPlayDailyMission());
}

TEST_F(Campaign, ADailyMissionIsRatedByTheTimeLeft) {
    CreateApp({.offline = true});
    LevelData& daily = City().DailyLevels()[0];
    App::SetCurrentLevel(&daily);
    // Turns seconds left into the seconds used that the call expects: with a limit of 120, 47 left
    // means 73 used.
    const auto rate = [](float secondsLeft) {
        const DailyMissionResult result = App::DailyMission().GetDailyMissionResult(nullptr, 120, 120 - secondsLeft);
        return std::tuple(result.MinTier, result.MaxTier, result.Discount());
    };
    // A mission without a time limit leaves all the time there is, which is the fastest tier.
    const auto unlimited = [] {
        // Infinity less 30 is still infinity, and dividing the one by the other would give NaN, so
        // a mission without a limit cannot be rated by plain arithmetic on a share of the time.
        return App::DailyMission().GetDailyMissionResult(nullptr, std::numeric_limits<float>::infinity(), 30);
    };
    StartAndWin(daily);
    EXPECT_EQ(rate(47), std::tuple(20, 40, 0.5F));
    EXPECT_EQ(rate(7), std::tuple(5, 10, 0.3F));
    EXPECT_EQ(std::tuple(unlimited().MinTier, unlimited().MaxTier, unlimited().Tier), std::tuple(30, 60, 0));
    // Two more wins move the daily level along its sequence to an entry rated differently: 45
    // seconds left now earn a discount of 0.3, where 47 earned 0.5 before.
    StartAndWin(daily);
    StartAndWin(daily);
    EXPECT_EQ(rate(45), std::tuple(30, 60, 0.3F));
    EXPECT_EQ(rate(30), std::tuple(30, 60, 0.1F));
    EXPECT_EQ(std::tuple(unlimited().MinTier, unlimited().MaxTier, unlimited().Tier), std::tuple(0, 0, 0));
}

// The server hears of the daily weapon at the discount of the tier earned, also for a weapon that was drawn rather than
// chosen as an offer.
TEST_F(Campaign, ADailyMissionsWeaponGoesToTheServerAtTheDiscountEarned) {
    CreateApp();
    SkipTo({.primaryMissions = 8});
    Connect();
    Game().Seconds(0.5);
    // Copies the player's daily cards out of the server's world, so the checks run on the copy
    // after WithWorld has returned. It takes the first player, which is enough with a single
    // client connected.
    const auto serverCards = [this] {
        JsonValue cards;
        Game().Server().WithWorld([&](backend::World& world) {
            cards = world.players.begin()->second.features["oneTimeOffers"]["dailyMission"];
        });
        return cards;
    };
    LevelData& daily = City().DailyLevels()[0];
    App::User().Regions().SetSelectedLevel(&daily);
    const Ref<weapons::WeaponData> weapon = App::DailyMission().GenerateDailyMissionWeapon();
    // Both conditions must hold before the win: without a weapon on offer the first half of the
    // test would prove nothing about an offered one.
    ASSERT_TRUE(weapon && App::DailyMission().WillOfferWeapon());
    App::SetCurrentLevel(&daily);
    StartAndWin(daily);

    // 73 of 120 seconds used leaves 47, which after one win earns half off, so the server's card
    // is expected to say 50 percent.
    const DailyMissionResult fast = App::DailyMission().GetDailyMissionResult(nullptr, 120, 73);
    // Gives the message time to reach the server before its world is read.
    Game().Seconds(0.5);
    ASSERT_EQ(serverCards().Size(), 1U);
    EXPECT_EQ(serverCards().At(0)["offerId"].AsString(), fast.id);
    EXPECT_EQ(serverCards().At(0)["productId"].AsString(), weapon->UniqueId());
    EXPECT_EQ(serverCards().At(0)["discountPercent"].AsInt(), 50);

    // From here the weapon no longer counts as chosen for an offer. The second result must still
    // reach the server, and must take the place of the first card, since the size stays 1.
    App::DailyMission().SetWillOfferWeapon(false);
    const DailyMissionResult again = App::DailyMission().GetDailyMissionResult(nullptr, 120, 73);
    Game().Seconds(0.5);
    ASSERT_EQ(serverCards().Size(), 1U);
    EXPECT_EQ(serverCards().At(0)["offerId"].AsString(), again.id);
}

// The application still takes the level for its current one, so loading another must still forget its fails.
TEST_F(Campaign, ALevelClearedWhileCurrentForgetsItsFailsWhenAnotherLoads) {
    CreateApp({.offline = true});
    LevelData& first = City().NormalLevels()[0];
    first.SetIsCurrent(true);
    first.Clear();
    // The fails come after Clear, so the reset to 0 at the end can only come from the level
    // ceasing to be current.
    for (int fail = 0; fail < 2; ++fail) {
        first.Start();
        first.Fail();
    }
    EXPECT_EQ(first.NumberOfRecentFails(), 2);
    first.SetIsCurrent(false);
    EXPECT_EQ(first.NumberOfRecentFails(), 0);
}

// The object stays until the level has been failed often enough, and then goes only if the weapon falls short of it.
TEST_F(Campaign, AnObjectHiddenOnRetryGoesAfterEnoughFailsWithAWeaponThatFallsShort) {
    CreateApp({.offline = true});
    SkipTo(Veteran);
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    ASSERT_TRUE(weapon);
    LevelData* fallsShort = nullptr;
    LevelData* meets = nullptr;
    for (const Ref<RegionData>& city : App::User().Regions()) {
        for (const Ref<LevelData>& level : city->NormalLevels()) {
            // Read the answer by its effect here: true means that the level recommends more than
            // the weapon has, so the level counts as one the weapon falls short of. The reference
            // to a pointer lets the next line fill whichever variable was picked, and only the
            // first level of each kind is kept.
            LevelData*& slot = level->HasRecommendedWeaponParams(weapon->UpgradedParams()) ? fallsShort : meets;
            if (!slot) slot = level.Get();
        }
    }
    ASSERT_TRUE(fallsShort && meets) << "the campaign needs a level of each kind";
    // Adds an object from memory that hides itself after two retries, so the test does not depend
    // on how any shipped scene is set up.
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(
        std::map<std::string, std::string>{{"HiddenOnRetry.json", R"({"HideOnRetry": {"_retriesToHide": 2}})"}}));

    for (LevelData* level : {fallsShort, meets}) {
        for (const int fails : {1, 2}) {
            level->SetIsCurrent(true);
            level->Clear();
            for (int fail = 0; fail < fails; ++fail) {
                level->Start();
                level->Fail();
            }
            // The level is made current after its fails and before the object is created, so the
            // object meets the final count as soon as it runs.
            App::SetCurrentLevel(level);
            const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("HiddenOnRetry"));
            Game().Frames(2);
            // After two frames the reference tests false if the object has removed itself. Of the
            // four combinations only one expects that: the weapon falls short and the level has
            // failed twice.
            EXPECT_EQ(bool(object), !(level == fallsShort && fails == 2))
                << (level == fallsShort ? "falls short" : "meets") << ", fails " << fails;
            if (object) Destroy(*object);
            // Ceasing to be current drops the recent fails, so the next pass starts counting from
            // zero.
            level->SetIsCurrent(false);
        }
    }
}

// A collider that only side missions need is switched off in the primary and spec-ops missions alone.
TEST_F(Campaign, AColliderIsSwitchedOffInProgressMissionsOnly) {
    CreateApp({.offline = true});
    const struct {
        LevelData& level;
        bool colliderOn;
    } cases[] = {
        {City().NormalLevels()[0], false},
        {City().SpecialLevels()[0], false},
        {City().RepetitionLevels()[0], true},
        {City().DailyLevels()[0], true},
    };
    for (const auto& [level, colliderOn] : cases) {
        App::SetCurrentLevel(&level);
        SceneObject& object = SceneObject::Create("Gate");
        BoxCollider& collider = object.AddComponent<BoxCollider>();
        // Added after the collider, so there is something to switch off when it runs. One frame is
        // enough for it to act.
        object.AddComponent<level::DisableColliderOnProgressMissions>();
        Game().Frames(1);
        EXPECT_EQ(collider.Enabled(), colliderOn) << level.UniqueId();
        Destroy(object);
    }
}

TEST_F(Campaign, ADailyMissionWonUnderAShortRemoteDiscountListUsesTheDefaultOne) {
    CreateApp({.offline = true});
    LevelData& daily = City().DailyLevels()[0];
    App::SetCurrentLevel(&daily);
    StartAndWin(daily);
    // The first three configs give a list that is too short, an empty one or none, and fall back
    // to a default whose first discount is 0.5; using the lone 5 would give 0.05. The full list of
    // three is taken as it stands, so 40 percent becomes 0.4.
    const std::pair<const char*, float> cases[] = {
        {R"({"DailyMission": {"DiscountsPerTier": [5]}})", 0.5F},
        {R"({"DailyMission": {"DiscountsPerTier": []}})", 0.5F},
        {R"({"DailyMission": {"LevelToUnlock": 7}})", 0.5F},
        {R"({"DailyMission": {"DiscountsPerTier": [40, 20, 5]}})", 0.4F},
    };
    for (const auto& [config, discount] : cases) {
        remoteconfig::RemoteConfig::UpdateLocalConfig(config);
        EXPECT_EQ(App::DailyMission().GetDailyMissionResult(nullptr, 120, 73).Discount(), discount) << config;
    }
}

TEST(CampaignRecords, ProgressInUnknownCitiesAndBeyondTheListsIsKeptAndHarmsNothingElse) {
    SinglePlayerProgressionRepository records({{.Id = "Greywater", .PrimaryLevelCount = 3, .SpecOpsLevelCount = 1}});
    const auto won = [](int wins) {
        return core::SaveObject().Set("Completed", true).Set("NumberOfWins", wins).Set("NumberOfStarts", wins);
    };
    core::SaveArray primary;
    primary.Add(won(1));
    // A broken entry in the middle must load as an unplayed record and keep its place, so that the
    // three wins behind it still land on the third mission.
    primary.Add(core::SaveValue("not a record"));
    primary.Add(won(3));
    // A fourth record, one more than the city's three primary missions.
    primary.Add(won(4));
    core::SaveArray specOps;
    specOps.Add(won(1));
    const core::SaveObject atlantis = core::SaveObject().Set("Unlocked", true).Set("Requested", true);
    records.Load(core::SaveObject()
                     .Set("Atlantis", atlantis)
                     .Set("Greywater", core::SaveObject()
                                           .Set("Levels", core::SaveObject().Set("Levels", primary))
                                           .Set("SpecialLevels", core::SaveObject().Set("Levels", specOps))));

    const RegionSaveInfo& city = *records.Regions().at("Greywater");
    EXPECT_EQ(city.PrimarySaveInfos[0].NumberOfWins, 1);
    EXPECT_EQ(city.PrimarySaveInfos[1].NumberOfWins, 0);
    EXPECT_EQ(city.PrimarySaveInfos[2].NumberOfWins, 3);
    // The second primary mission has no win, yet the city is complete: its one spec op is
    // completed, and that decides.
    EXPECT_TRUE(city.IsComplete());
    const core::SaveValue saved = records.Save();
    // The repository was not told of Atlantis, but must write it back byte for byte, so that its
    // progress survives a load and a save.
    EXPECT_EQ(saved.AsObject()["Atlantis"].AsObject().ToBinary(), atlantis.ToBinary());
    // The list comes back with the city's own three records; the fourth is not written into it.
    EXPECT_EQ(saved.AsObject()["Greywater"].AsObject()["Levels"].AsObject()["Levels"].AsArray().Count(), 3);
}

// A city is unlocked after a load exactly when the one before it has all its spec ops completed, whatever it saved;
// locked cities are not written, and a city never played writes no time.
TEST(CampaignRecords, ACityIsUnlockedByTheOneBeforeItAndOnlyUnlockedCitiesAreWritten) {
    const std::vector<RegionSaveStruct> cities = {{.Id = "Greywater", .PrimaryLevelCount = 2, .SpecOpsLevelCount = 2},
                                                  {.Id = "Saltmarsh", .PrimaryLevelCount = 1, .SpecOpsLevelCount = 1},
                                                  {.Id = "Ironhill", .PrimaryLevelCount = 1, .SpecOpsLevelCount = 1}};
    // Every record gets one win, so the Completed mark alone tells the two cases apart.
    const auto specOps = [](std::initializer_list<bool> completed) {
        core::SaveArray records;
        for (bool done : completed) records.Add(core::SaveObject().Set("Completed", done).Set("NumberOfWins", 1));
        return core::SaveObject().Set("Levels", records);
    };
    struct Case {
        std::initializer_list<bool> firstCitySpecOps;
        bool secondUnlocked;
    };
    for (const Case& test : {Case{{true, false}, false}, Case{{true, true}, true}}) {
        SinglePlayerProgressionRepository records(cities);
        int loaded = 0;
        records.Loaded.Subscribe(&records, [&] { ++loaded; });
        // The save claims that both later cities are unlocked, to show that the claim is not
        // believed: only the spec ops of the city before count.
        records.Load(core::SaveObject()
                         .Set("Greywater", core::SaveObject().Set("SpecialLevels", specOps(test.firstCitySpecOps)))
                         .Set("Saltmarsh", core::SaveObject().Set("Unlocked", true).Set("Requested", true))
                         .Set("Ironhill", core::SaveObject().Set("Unlocked", true)));
        EXPECT_EQ(loaded, 1);
        EXPECT_TRUE(records.Regions().at("Greywater")->IsUnlocked);
        EXPECT_EQ(records.Regions().at("Saltmarsh")->IsUnlocked, test.secondUnlocked);
        // The request is loaded even while the city is locked, although a locked city is left out
        // when saving.
        EXPECT_TRUE(records.Regions().at("Saltmarsh")->IsRequested);
        // Ironhill stays locked in both cases, since the save holds no completed spec op for
        // Saltmarsh.
        EXPECT_FALSE(records.Regions().at("Ironhill")->IsUnlocked);

        // Kept in a variable of its own because the next line binds a reference to the object
        // taken from it.
        const core::SaveValue value = records.Save();
        const core::SaveObject& saved = value.AsObject();
        EXPECT_EQ(saved.Has("Saltmarsh"), test.secondUnlocked);
        EXPECT_FALSE(saved.Has("Ironhill"));
        EXPECT_FALSE(saved["Greywater"].AsObject().Has("LastTimePlayed"));
    }

    SinglePlayerProgressionRepository records(cities);
    records.Regions().at("Greywater")->LastTimePlayed = DateTime(2026, 12, 31, 23, 15, 0, DateTimeKind::Utc);
    // Fills the second record and leaves the first untouched, so the reload also shows that
    // positions are kept. The four starts are three fails and one win.
    records.Regions().at("Greywater")->PrimarySaveInfos[1] = {.IsCompleted = true,
                                                              .NumberOfStarts = 4,
                                                              .NumberOfWins = 1,
                                                              .NumberOfFails = 3,
                                                              .NumberOfAttemptsUntilVictory = 4};
    const core::SaveValue saved = records.Save();
    SinglePlayerProgressionRepository reloaded(cities);
    reloaded.Load(saved);
    const RegionSaveInfo& city = *reloaded.Regions().at("Greywater");
    EXPECT_EQ(city.LastTimePlayed, DateTime(2026, 12, 31, 23, 15, 0, DateTimeKind::Utc));
    EXPECT_EQ(city.PrimarySaveInfos[0].NumberOfStarts, 0);
    EXPECT_TRUE(city.PrimarySaveInfos[1].IsCompleted);
    EXPECT_EQ(city.PrimarySaveInfos[1].NumberOfStarts, 4);
    EXPECT_EQ(city.PrimarySaveInfos[1].NumberOfFails, 3);
    EXPECT_EQ(city.PrimarySaveInfos[1].NumberOfAttemptsUntilVictory, 4);
    // Saltmarsh was locked and never played, so nothing was written for it and its time is still
    // the default one.
    EXPECT_EQ(reloaded.Regions().at("Saltmarsh")->LastTimePlayed, DateTime());
}

using CampaignContent = EngineTest;

// One JSON text serves both kinds: it carries a pool under "_levels" and a sequence under
// "_levelSequence". The seed is then the only difference between a pair of cases, and "{}" is how
// an empty list of problems prints.
TEST_F(CampaignContent, ARepeatedOrDailyLevelWithASeedOfZeroFailsTheContentCheck) {
    const auto problems = [](auto level, const char* seed) {
        ReadJsonText(std::string(R"({"_uniqueId": "Test", "_mapTitle": "MapWanted", "_initialSeed": )") + seed +
                         R"(, "_levels": [{"_missionInfo": {"_sceneName": "Wanted", "_missionCode": "Wanted"}}],
                         "_levelSequence": [{"_missionInfo": {"_sceneName": "Wanted", "_missionCode": "Wanted"}}]})",
                     *level);
        ContentReport report;
        level->CheckContent(report);
        return testing::PrintToString(report.Problems());
    };
    EXPECT_EQ(problems(CreateAsset<RepetitionLevelData>(), "4001"), "{}");
    EXPECT_THAT(problems(CreateAsset<RepetitionLevelData>(), "0"), testing::HasSubstr("A seed of 0"));
    EXPECT_EQ(problems(CreateAsset<DailyMissionData>(), "7001"), "{}");
    EXPECT_THAT(problems(CreateAsset<DailyMissionData>(), "0"), testing::HasSubstr("A seed of 0"));
}

// An authored experience of 0 pays each kind's own default: one for a primary, repetition, daily or tournament mission
// and for PvP, two for a spec op, none for a detached mission. Only PvP keeps the PvP currency, with as many rank
// points.
TEST_F(CampaignContent, EachKindFillsAnUnsetExperienceWithItsOwnDefault) {
    // Experience and rank points are left out on purpose, so whatever the levels report for them
    // was filled in by the level kind.
    const char* reward = R"("_missionReward": {"softCurrency": 300, "hardCurrency": 2, "pvpCurrency": 7, "energy": 1})";
    // The list that holds the kind's missions, or none for a kind of one mission.
    const auto authored = [&](auto level, std::string list) {
        const std::string mission =
            std::string(R"({"_sceneName": "Wanted", "_missionCode": "Wanted", )") + reward + "}";
        ReadJsonText(list.empty() ? R"({"_uniqueId": "Kind", "_missionInfo": )" + mission + "}"
                                  : R"({"_uniqueId": "Kind", "_initialSeed": 4001, ")" + list +
                                        R"(": [{"_missionInfo": )" + mission + "}]}",
                     *level);
        return level->BaseMissionReward();
    };
    // Each row gives the kind, the reward it reports, the experience expected and the PvP currency
    // expected. The last number is checked against the rank points as well: 7 and 7 for PvP, 0 and
    // 0 for the rest.
    for (const auto& [name, paid, xp, pvp] :
         {std::tuple{"primary", authored(CreateAsset<NormalLevelData>(), ""), 1, 0},
          {"spec op", authored(CreateAsset<SpecialLevelData>(), ""), 2, 0},
          {"repetition", authored(CreateAsset<RepetitionLevelData>(), "_levels"), 1, 0},
          {"daily", authored(CreateAsset<DailyMissionData>(), "_levelSequence"), 1, 0},
          {"tournament", authored(CreateAsset<challenges::TournamentRepetitionLevelData>(), "_levels"), 1, 0},
          {"detached", authored(CreateAsset<DetachedLevelData>(), "_levels"), 0, 0},
          {"pvp", authored(CreateAsset<PvpLevelData>(), "_levels"), 1, 7}}) {
        EXPECT_EQ(paid.softCurrency, 300) << name;
        EXPECT_EQ(paid.hardCurrency, 2) << name;
        EXPECT_EQ(paid.energy, 1) << name;
        EXPECT_EQ(paid.xp, xp) << name;
        EXPECT_EQ(paid.pvpCurrency, pvp) << name;
        EXPECT_EQ(paid.rank, pvp) << name;
    }
}

// Enabling a level, as loading or copying its asset does, leaves it a record of its own until an owner hands it one.
TEST_F(CampaignContent, AnEnabledLevelCountsIntoARecordOfItsOwn) {
    auto level = CreateAsset<NormalLevelData>();
    ReadJsonText(R"({"_uniqueId": "Enabled", "_missionInfo": {"_sceneName": "Wanted", "_missionCode": "Wanted"}})",
                 *level);
    // The test keeps its own share of the record, so it can see later whether the level still
    // writes into it.
    const auto handed = std::make_shared<LevelSaveInfo>();
    handed->NumberOfStarts = 4;
    level->SetSaveInfo(handed);
    EXPECT_EQ(level->NumberOfStarts(), 4);

    // Loading swaps the handed record for a fresh one: the count drops from 4 to 0, and the start
    // set next must not show up in the old record, which keeps its 4.
    level->OnLoaded();
    EXPECT_EQ(level->NumberOfStarts(), 0);
    level->SetNumberOfStarts(1);
    EXPECT_EQ(handed->NumberOfStarts, 4);
}

// The current entry is the preset one, else a scripted one at its win count, else the draw; a level without a pool
// plays its scripted list in a loop, by position.
TEST_F(CampaignContent, ARepetitionLevelResolvesItsCurrentEntryStepByStep) {
    const auto level = [](const char* json) {
        auto asset = CreateAsset<RepetitionLevelData>();
        ReadJsonText(json, *asset);
        return asset;
    };
    // A null entry reads as "none", so the missing scripted, drawn or loaded entries can be
    // compared as text.
    const auto scene = [](const RepetitionLevelData::ILevel* entry) {
        return entry ? entry->MissionInfo().SceneName() : std::string("none");
    };
    // The weight of 0 keeps "Never" out of the draw, so the draw gives "Drawn" at any seed and the
    // test need not know the random sequence.
    const auto pooled = level(R"({"_uniqueId": "Pooled", "_initialSeed": 4001,
        "_levels": [{"_weight": 0, "_missionInfo": {"_sceneName": "Never"}},
                    {"_weight": 2, "_missionInfo": {"_sceneName": "Drawn"}}],
        "_fixedLevels": [{"_numberOfWins": 3, "_missionInfo": {"_sceneName": "Scripted"}}]})");
    EXPECT_EQ(pooled->Levels()[1].Weight(), 2);
    // Only at exactly three wins does the scripted entry step in. The draw can still be asked for
    // then, but the current level prefers the script.
    for (const auto& [wins, fixed, current] :
         {std::tuple{0, "none", "Drawn"}, {3, "Scripted", "Scripted"}, {4, "none", "Drawn"}}) {
        pooled->SetNumberOfWins(wins);
        EXPECT_EQ(scene(pooled->GetFixedLevel()), fixed) << wins;
        EXPECT_EQ(scene(pooled->GetRandomLevel()), "Drawn") << wins;
        EXPECT_EQ(scene(&pooled->CurrentLevel()), current) << wins;
        EXPECT_EQ(pooled->CurrentMissionInfo().SceneName(), current) << wins;
    }
    EXPECT_EQ(scene(pooled->GetLoadedLevel()), "none");

    // The win counts 7, 8 and 9 lie beyond the six tried below, so these entries can only be
    // reached by position: with 4 wins and 3 entries, 4 mod 3 is 1, which is B.
    const auto scripted = level(R"({"_uniqueId": "Scripted", "_initialSeed": 4001,
        "_fixedLevels": [{"_numberOfWins": 7, "_missionInfo": {"_sceneName": "A"}},
                         {"_numberOfWins": 8, "_missionInfo": {"_sceneName": "B"}},
                         {"_numberOfWins": 9, "_missionInfo": {"_sceneName": "C"}}]})");
    std::string played;
    for (int wins = 0; wins < 6; ++wins) {
        scripted->SetNumberOfWins(wins);
        EXPECT_EQ(scene(scripted->GetRandomLevel()), "none");
        played += scene(&scripted->CurrentLevel());
    }
    EXPECT_EQ(played, "ABCABC");

    // The pool could supply "Drawn", so getting "Preset" shows that the preset entry comes before
    // the draw.
    const auto preset = level(R"({"_uniqueId": "Preset", "_initialSeed": 4001,
        "_levels": [{"_missionInfo": {"_sceneName": "Drawn"}}],
        "_currentLevel": {"_missionInfo": {"_sceneName": "Preset"}}})");
    EXPECT_EQ(scene(&preset->CurrentLevel()), "Preset");
    EXPECT_EQ(preset->SceneName(), "Preset");
}

// A daily level's current entry is the one at its index, brought within the sequence, with its own categories and
// tiers.
TEST_F(CampaignContent, ADailyLevelsCurrentEntryIsTheOneAtItsIndex) {
    auto daily = CreateAsset<DailyMissionData>();
    ReadJsonText(R"({"_uniqueId": "Daily", "_initialSeed": 7001, "_levelSequence": [
        {"_missionInfo": {"_sceneName": "A"}},
        {"_missionInfo": {"_sceneName": "B"}, "_relativeTimeTiers": {"min": 0.25, "max": 0.5}},
        {"_missionInfo": {"_sceneName": "C"}}]})",
                 *daily);
    EXPECT_EQ(daily->GetLoadedLevel(), nullptr);
    EXPECT_EQ(daily->CurrentLevel().MissionInfo().SceneName(), "A");
    // With three entries 7 wraps round to 7 mod 3, which is 1 and so B; clamping to the last entry
    // would give C. The saved index then reads 1 as well, not 7.
    daily->SetSaveCurrentDailyIndex(7);
    EXPECT_EQ(daily->CurrentLevel().MissionInfo().SceneName(), "B");
    EXPECT_EQ(daily->CurrentDailyMission().RelativeTimeTiers().Max, 0.5F);
    EXPECT_EQ(daily->SaveCurrentDailyIndex(), 1);
}

// A tournament level finds a mission's difficulty by its scene, in the list beside its pool: the first pool mission of
// that scene decides, and a scene outside the pool, or first found past the list's end, has none.
TEST_F(CampaignContent, ATournamentMissionsDifficultyIsThatOfTheFirstPoolMissionOfItsScene) {
    auto level = CreateAsset<challenges::TournamentRepetitionLevelData>();
    ReadJsonText(R"({"_uniqueId": "WeekOne", "_initialSeed": 9001, "_difficultyAnalyticsKey": "docks",
        "_levels": [{"_missionInfo": {"_sceneName": "Docks"}}, {"_missionInfo": {"_sceneName": "Roofs"}},
                    {"_missionInfo": {"_sceneName": "Docks"}}, {"_missionInfo": {"_sceneName": "Yard"}}],
        "_difficulties": [{"_analyticsKey": "easy"}, {"_analyticsKey": "hard"}, {"_analyticsKey": "third"}]})",
                 *level);
    // Builds a new mission that has only a scene name, so a match can come from the scene alone
    // and not from being the same mission object as one in the pool.
    const auto key = [&](const char* scene) {
        MissionInfo mission;
        Reauthor(mission, JsonValue::Object({{"_sceneName", scene}}));
        const challenges::TournamentDifficultyData* difficulty = level->GetDifficulty(mission);
        return difficulty ? difficulty->AnalyticsKey() : std::string("none");
    };
    // Docks stands at 0 and 2 in the pool; the first place decides, giving "easy" and not "third".
    // Yard is at 3, past the three difficulties, and Harbour is not in the pool, so both have
    // none.
    EXPECT_EQ(key("Docks"), "easy");
    EXPECT_EQ(key("Roofs"), "hard");
    EXPECT_EQ(key("Yard"), "none");
    EXPECT_EQ(key("Harbour"), "none");
    // The level's own key is read from its own field and is independent of the keys in the
    // difficulty list.
    EXPECT_EQ(level->DifficultyAnalyticsKey(), "docks");
    EXPECT_FALSE(level->RequirementsBlockProgress());
}

// The save has wins but neither starts nor attempts. Two wins need at least two starts, so the
// starts are filled from the wins, and a completed level is taken to have needed one attempt.
TEST(CampaignRecords, OlderSavesGetTheirMissingCounters) {
    LevelSaveInfo record;
    record.Load(core::SaveObject().Set("Completed", true).Set("NumberOfWins", 2));
    EXPECT_EQ(record.NumberOfStarts, 2);
    EXPECT_EQ(record.NumberOfAttemptsUntilVictory, 1);
}

}  // namespace
}  // namespace karvex::campaign
