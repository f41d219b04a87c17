/*
 * Checks the live event model by reading small JSON texts into its types and comparing what their
 * getters derive: states, reward bands, prize counts, bonuses, win streak tiers and notifications.
 * Tests that depend on the time first construct a SetClock, which becomes the process-wide trusted
 * clock, and then move its seconds to carry an event across its bounds. The configuration test
 * goes through the stored preferences and relaunches the engine to show what survives. The last
 * test drives a composite fetcher with fakes that answer only when told to, so the order of
 * successes and failures is exact.
 */
#include <gtest/gtest.h>

#include "base/json.h"
#include "engine/device/preferences.h"
#include "engine/render/texture.h"
#include "framework/core/time/trusted_clock.h"
#include "game/gear/gear_types.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/hub/composite_data_fetcher.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/live_events_notification.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/model/live_event_data.h"
#include "support/engine/engine_test.h"

namespace karvex::liveevents {
namespace {

// The JSON texts below spell their dates as plain Unix seconds around this instant, for example
// 1700000600 for ten minutes later, so changing it means changing those dates too.
constexpr std::int64_t Now = 1'700'000'000;

/// A trusted clock that the test sets, in Unix seconds.
struct SetClock : core::NaiveAppDateTime {
    // Read afresh at each UtcNow call, so assigning it in the middle of a test moves the time for
    // the next question asked of an event.
    std::int64_t now = Now;

    // Registers this object by its address, so it has to stay alive while the test asks for the
    // time; the tests declare it as their first local.
    SetClock() { core::TrustedClock::Set(this); }
    DateTime UtcNow() const override { return DateTime::FromUnixSeconds(now); }
};

LiveEvent Read(std::string_view json) {
    return FromJsonText<LiveEvent>(json);
}

using LiveEventModel = EngineTest;

// Covers three kinds of input: keys that are present, keys left out, which take their defaults,
// and a key the model does not know, which is ignored.
TEST_F(LiveEventModel, ReadsTheServersKeysWithTheirDefaults) {
    const LiveEvent event = Read(R"({"id": "a", "type": "squad_wars", "contributionMode": "squad", "unknown": 3,
        "progress": 9000000000, "milestones": {"hasMilestones": true, "milestones": [{"pointsToReach": 5}]}})");
    EXPECT_EQ(event.highScore, 1000);
    // Nine thousand million does not fit in 32 bits, so this fails if the progress is narrowed
    // anywhere on its way from the JSON.
    EXPECT_EQ(event.progress, 9'000'000'000);
    EXPECT_EQ(event.GetLayout(), LiveEventLayout::Generic);
    EXPECT_EQ(event.GetLiveEventType(), LiveEventType::SquadWars);
    EXPECT_TRUE(event.IsSquadEvent());
    EXPECT_TRUE(event.HasMilestones());
    EXPECT_FALSE(event.HasLeaderboard());
    EXPECT_FALSE(event.HasNotificationConfig());
    // A reward left out stays an empty optional, which differs from a reward that is present with
    // nothing in it.
    EXPECT_FALSE(event.milestones->milestones[0].reward.has_value());

    // Types match whatever their case, hyphens or underscores: "head-hunters" gives HeadHunters
    // and "Zivaz_Aru" gives ZivazAru. An unknown type becomes None, while an unknown or empty
    // layout falls back to Generic.
    const struct {
        const char* type;
        const char* layout;
        LiveEventType kind;
        LiveEventLayout readLayout;
    } cases[] = {{"HALLOWEEN", "default", LiveEventType::Halloween, LiveEventLayout::Default},
                 {"head-hunters", "Generic", LiveEventType::HeadHunters, LiveEventLayout::Generic},
                 {"Zivaz_Aru", "fancy", LiveEventType::ZivazAru, LiveEventLayout::Generic},
                 {"zombies", "", LiveEventType::None, LiveEventLayout::Generic}};
    for (const auto& c : cases) {
        LiveEvent other;
        other.type = c.type;
        other.layout = c.layout;
        EXPECT_EQ(other.GetLiveEventType(), c.kind) << c.type;
        EXPECT_EQ(other.GetLayout(), c.readLayout) << c.layout;
    }

    // An empty object shows the defaults: the end is announced two hours ahead, and there are
    // three claim reminders, the first after five minutes. The notifications test below relies on
    // these three.
    const NotificationConfig defaults = FromJsonText<NotificationConfig>("{}");
    EXPECT_EQ(defaults.GetEndedDurationAhead(), TimeSpan(2, 0, 0));
    ASSERT_EQ(defaults.GetClaimDurations().size(), 3U);
    EXPECT_EQ(defaults.GetClaimDurations()[0], TimeSpan(0, 5, 0));
    // An entry that cannot be parsed becomes two hours and is not dropped, so the list keeps its
    // length and later entries keep their index. The one log line names the index and the text.
    const NotificationConfig odd = FromJsonText<NotificationConfig>(R"({"claimDurations": ["0:30:00", "soon"]})");
    EXPECT_EQ(odd.GetClaimDurations(), (std::vector<TimeSpan>{TimeSpan(0, 30, 0), TimeSpan(2, 0, 0)}));
    EXPECT_EQ(TakeLogged("Fail to parse claimDurations[1] :: soon"), 1);

    EventsHubEventConfig hub;
    EXPECT_EQ(hub.GetMainColor().g, 0.47f);
    hub.mainColorHex = "#00FF00";
    EXPECT_EQ(hub.GetMainColor().g, 1.0f);
    hub.titleColorHex = "no colour";
    EXPECT_EQ(hub.GetTitleColor().r, 1.0f);
    // The screen's name is found whatever its case, a missing argument reads as an empty string,
    // and an unknown name leads to Home.
    ViewDeepLink link{.id = "eventshub"};
    EXPECT_EQ(link.GetMenuScreen(), menus::MenusScreen::EventsHub);
    EXPECT_EQ(link.GetArg("eventId"), "");
    link.id = "nowhere";
    EXPECT_EQ(link.GetMenuScreen(), menus::MenusScreen::Home);
}

/// A gear set's thumbnails give each slot its own picture, an empty one where the asset leaves it out, and none for
/// the face and the hair style, which no set dresses.
TEST_F(LiveEventModel, TheGearSetsThumbnailsGiveEachSlotItsPictureAndTheFaceAndHairNone) {
    const Ref<WinterGearThumbnailResourceProvider> winter = CreateAsset<WinterGearThumbnailResourceProvider>();
    winter->headTopSprite = CreateAsset<Texture>(4, 4);
    winter->bodyArmorSprite = CreateAsset<Texture>(4, 4);
    winter->shoesSprite = CreateAsset<Texture>(4, 4);
    const struct {
        gear::GearSlot slot;
        // The optional separates two results that look alike: the eyes give a value holding an
        // empty sprite, because the asset sets no picture for them, while the face gives no value
        // at all.
        std::optional<Sprite> expected;
    } cases[] = {{gear::GearSlot::HeadTop, Sprite(winter->headTopSprite)},
                 {gear::GearSlot::BodyArmor, Sprite(winter->bodyArmorSprite)},
                 {gear::GearSlot::Shoes, Sprite(winter->shoesSprite)},
                 {gear::GearSlot::Eyes, Sprite()},
                 {gear::GearSlot::Face, std::nullopt},
                 {gear::GearSlot::HairStyle, std::nullopt}};
    for (const auto& each : cases) {
        EXPECT_EQ(winter->GetGear(each.slot), each.expected) << EnumName(each.slot);
    }
    EXPECT_EQ(CrowGearThumbnailResourceProvider::bundleName, WinterGearThumbnailResourceProvider::bundleName)
        << "both sets' pictures come in one bundle";
}

TEST_F(LiveEventModel, ColoursAreHtmlColoursAndScreensAreNamesOnly) {
    // Hex digits without the number sign are no HTML colour, though the engine's own parser reads them.
    const struct {
        const char* text;
        // No row spells white itself, so White here means that the text was refused and the
        // title's default was used.
        Color title;
    } colours[] = {
        {"#00FF00", Color::Green}, {"#0F0", Color::Green},
        {"green", Color::Green},   {"#00FF0080", Color::FromBytes(0, 255, 0, 128)},
        {"00FF00", Color::White},  {"bad", Color::White},
        {"face", Color::White},    {"#bad!", Color::White},
        {"", Color::White},
    };
    // The same text goes through both colours because their defaults differ: a refused text turns
    // the title white but the main colour orange, so one shared default would fail here.
    for (const auto& c : colours) {
        EventsHubEventConfig hub;
        hub.titleColorHex = c.text;
        EXPECT_EQ(hub.GetTitleColor(), c.title) << c.text;
        hub.mainColorHex = c.text;
        if (c.title == Color::White) EXPECT_EQ(hub.GetMainColor(), (Color{1, 0.47f, 0, 1})) << c.text;
    }

    // A number is no screen's name, even one a screen has as its value.
    const struct {
        const char* id;
        menus::MenusScreen screen;
    } links[] = {
        {"EventsHub", menus::MenusScreen::EventsHub},
        {"UPGRADES", menus::MenusScreen::Upgrades},
        {"2", menus::MenusScreen::Home},
        {"42", menus::MenusScreen::Home},
        {"", menus::MenusScreen::Home},
    };
    for (const auto& c : links) EXPECT_EQ(ViewDeepLink{.id = c.id}.GetMenuScreen(), c.screen) << c.id;
}

// The event lasts from Now to Now + 60, and both ends belong to it: one second before the start it
// is coming soon, at + 60 it still runs, and at + 61 it has ended.
TEST_F(LiveEventModel, TellsItsStateFromTheTrustedClockWithBothBoundsInProgress) {
    SetClock clock;
    LiveEvent event;
    event.startDate = Now;
    event.endDate = Now + 60;
    EXPECT_EQ(event.GetEventState(), LiveEventState::InProgress);
    clock.now = Now - 1;
    EXPECT_TRUE(event.IsComingSoon());
    clock.now = Now + 60;
    EXPECT_TRUE(event.IsEventRunning());
    clock.now = Now + 61;
    EXPECT_TRUE(event.HasEventEnded());
}

// An id must have hexadecimal digits grouped 8-4-4-4-12, in either case. Digits without hyphens,
// surrounding braces, a letter past f and a missing last digit are each refused.
TEST_F(LiveEventModel, ClaimsOnlyHyphenatedGuidsThatAreNotTheEmptyOne) {
    const struct {
        const char* id;
        bool valid;
    } cases[] = {{"0f8fad5b-d9cb-469f-a165-70867728950e", true},  {"0F8FAD5B-D9CB-469F-A165-70867728950E", true},
                 {"0f8fad5bd9cb469fa16570867728950e", false},     {"{0f8fad5b-d9cb-469f-a165-70867728950e}", false},
                 {"00000000-0000-0000-0000-000000000000", false}, {"0f8fad5b-d9cb-469f-a165-70867728950g", false},
                 {"0f8fad5b-d9cb-469f-a165-70867728950", false},  {"", false}};
    for (const auto& c : cases) EXPECT_EQ(MilestoneExtensions::IsValidClaimableId(c.id), c.valid) << c.id;
}

// A reward holds from its own position up to the one before the next entry's, so position 3 gets
// the 2 gold of position 2, and position 10 the 3 gold of position 4. The last entry only closes
// the band before it: position 11 gets nothing although its entry names 4 gold.
TEST_F(LiveEventModel, GivesEachPositionTheRewardOfItsBand) {
    const Leaderboard board = FromJsonText<Leaderboard>(R"({"configs": {"pointsToUnlock": 10, "rewardConfigs": [
        {"position": 1, "reward": {"gold": 1}}, {"position": 2, "reward": {"gold": 2}},
        {"position": 4, "reward": {"gold": 3}}, {"position": 11, "reward": {"gold": 4}}]}})");
    const struct {
        int position;
        // Here -1 stands for no reward; the loop maps a null pointer to it, so a null cannot be
        // confused with a reward of zero gold.
        std::int64_t gold;
    } cases[] = {{0, -1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {10, 3}, {11, -1}, {500, -1}};
    for (const auto& c : cases) {
        const Reward* reward = board.GetRewardPerPosition(c.position);
        EXPECT_EQ(reward ? reward->gold : -1, c.gold) << c.position;
    }
    // Reaching the unlocking points exactly is enough: 10 unlocks the board and 9 does not.
    EXPECT_TRUE(board.IsUnlocked(10));
    EXPECT_FALSE(board.IsUnlocked(9));
    const Leaderboard single = FromJsonText<Leaderboard>(R"({"configs": {"rewardConfigs": [{"position": 1}]}})");
    EXPECT_EQ(single.GetRewardPerPosition(1), nullptr);
}

TEST_F(LiveEventModel, CountsReachedPrizesWithValidIdsAndThePremiumTrackOnlyWithThePass) {
    SetClock clock;
    // With 250 points the first two milestones count, the second because reaching its 250 exactly
    // is enough. The third is reached too, but its id is not claimable, and the fourth needs 300.
    // The dates lie on either side of Now, so the event is running.
    LiveEvent event = Read(R"({"startDate": 1699990000, "endDate": 1700090000, "progress": 250,
        "milestones": {"hasMilestones": true, "milestones": [
          {"pointsToReach": 100, "reward": {"gold": 5}, "premiumReward": {"gems": 1},
           "claimableId": "0f8fad5b-d9cb-469f-a165-70867728950e", "premiumClaimableId": "1f8fad5b-d9cb-469f-a165-70867728950e"},
          {"pointsToReach": 250, "reward": {"specialBullets": [{"id": "fire", "amount": 1}]},
           "claimableId": "2f8fad5b-d9cb-469f-a165-70867728950e"},
          {"pointsToReach": 200, "reward": {"gold": 5}, "claimableId": "00000000-0000-0000-0000-000000000000"},
          {"pointsToReach": 300, "reward": {"gold": 5}, "claimableId": "3f8fad5b-d9cb-469f-a165-70867728950e"}]},
        "eventsHub": {}})");
    EXPECT_EQ(event.GetNumberOfUnclaimedMilestonePrizes(), 2);
    // The event is also running and unseen here, yet the answer is 2 and not 3: being unseen adds
    // nothing while there are prizes to claim.
    EXPECT_EQ(event.GetNumberOfEventNotifications(), 2);
    EXPECT_TRUE(event.HasPremiumTrack());
    // The active status opens the premium track, which adds the first milestone's premium prize: 2
    // + 1 = 3. Without it the premium id is present but not counted.
    event.eventsHub->activeStatus = true;
    EXPECT_EQ(event.GetNumberOfUnclaimedPrizes(), 3);
    // Both tracks are marked as claimed, so no prize can hide the single notification for an
    // unseen event that the next check looks for.
    for (Milestone& milestone : event.milestones->milestones) milestone.claimed = milestone.premiumClaimed = true;
    EXPECT_EQ(event.GetNumberOfEventNotifications(), 1) << "running and never seen";
    event.MarkEventAsSeenOnHub();
    EXPECT_EQ(event.GetNumberOfEventNotifications(), 0);
    // This is 1700100000, past the event's end at 1700090000. The seen flag is cleared again
    // below, so that the end alone explains the zero.
    clock.now = Now + 100'000;
    event.eventsHub->hasBeenSeen = false;
    EXPECT_EQ(event.GetNumberOfEventNotifications(), 0) << "ended, unseen and nothing to claim";
}

TEST_F(LiveEventModel, AnEndedRankedEventWaitsForItsStandingBeforeItsEndIsReported) {
    SetClock clock;
    // The event ended long before Now, and its 300 points are above the 100 that unlock the board.
    // The player's position starts at 0 although the board already has an entry, so the standing
    // is still awaited.
    LiveEvent event = Read(R"({"startDate": 1600000000, "endDate": 1600000100, "progress": 300,
        "leaderboard": {"hasLeaderboard": true, "playerPosition": 0,
          "configs": {"pointsToUnlock": 100, "rewardConfigs": [{"position": 1, "reward": {"gems": 5}}, {"position": 3}]},
          "entries": [{"position": 1, "score": 1000}]},
        "eventsHub": {"hasBeenSeen": true}})");
    EXPECT_TRUE(event.HasEndedAndNotUpdated());
    EXPECT_TRUE(event.HasEndedAndHasLeader()) << "the two names answer alike";
    EXPECT_FALSE(event.HasToReportEnd());
    // Position 2 falls in the band from 1 up to 3 and so earns the 5 gems. A known position is
    // therefore not enough: the event goes on waiting until the result arrives.
    event.leaderboard->playerPosition = 2;
    EXPECT_TRUE(event.HasEndedAndNotUpdated()) << "a reward is due and no result came";
    event.leaderboard->result = LeaderboardResult{.claimableId = "x"};
    EXPECT_FALSE(event.HasEndedAndNotUpdated());
    EXPECT_FALSE(event.HasEndedAndHasLeader());
    EXPECT_TRUE(event.HasToReportEnd());
    // Without any progress there is no end to report, even though the result is there.
    event.progress = 0;
    EXPECT_FALSE(event.HasToReportEnd());
}

TEST_F(LiveEventModel, FormatsBonusesInSinglePrecisionWithHalvesToEven) {
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true halves and go to the even
    // neighbours, 12 and 38. Rounding halves up would give 13 for the first.
    EXPECT_EQ(PointsBaseConfig::FormatBonusPoints(0.125f), 12);
    EXPECT_EQ(PointsBaseConfig::FormatBonusPoints(0.375f), 38);
    EXPECT_EQ(PointsBaseConfig::FormatBonusPoints(0.135f), 14);
    EXPECT_EQ(PointsBaseConfig::FormatBonusPoints(0.05f * 7), 35);
    // A weapon's bonus is its first group's, in whole percents.
    const PointsBaseConfig points{.weaponUpgradesBaseMultipliers = {{0.125F, {"b"}}, {0.375F, {"a", "b"}}}};
    // "b" stands in both groups and takes the first, 0.125, which gives 12; "a" is only in the
    // second, and a weapon in no group gets 0.
    EXPECT_EQ(points.GetFormattedEventWeaponUpgradeBonus("b"), 12);
    EXPECT_EQ(points.GetFormattedEventWeaponUpgradeBonus("a"), 38);
    EXPECT_EQ(points.GetFormattedEventWeaponUpgradeBonus("c"), 0);
    // Game modes match whatever their case, and the unknown "x" is left out of the result without
    // taking a place in it.
    PointProcessorFilter filter = FromJsonText<PointProcessorFilter>(R"({"gameModes": ["arena", "ZIVAZARU", "x"]})");
    EXPECT_EQ(filter.GetValidGameModes(),
              (std::vector<PointProcessorFilter::LiveEventGameMode>{
                  PointProcessorFilter::LiveEventGameMode::Arena, PointProcessorFilter::LiveEventGameMode::ZivazAru}));
    EXPECT_FALSE(filter.GetValidWeaponCategories().has_value());
    EXPECT_FALSE(filter.HasWeaponIdRestriction());
    // A list that is present but empty still counts as a restriction, unlike a list left out.
    // Reading both as an empty vector would lose that difference.
    filter = FromJsonText<PointProcessorFilter>(R"({"allowedWeaponIDs": []})");
    EXPECT_TRUE(filter.HasWeaponIdRestriction());
}

TEST_F(LiveEventModel, TheProgressTowardTheNextMilestoneIsUnclampedAndWholeWithoutMilestones) {
    LiveEvent event = Read(R"({"progress": 150, "milestones": {"hasMilestones": true,
        "milestones": [{"pointsToReach": 100}, {"pointsToReach": 300}]}})");
    // The share is counted from zero, not from the milestone before: 150 / 300 = 0.5, where
    // counting from 100 would give 0.25. Past the last milestone it goes on growing, 600 / 300 =
    // 2, so a caller that needs at most 1 has to limit it.
    EXPECT_FLOAT_EQ(event.GetProgressPercentageToTheNextMilestone(), 0.5F) << "toward the second";
    event.progress = 600;
    EXPECT_FLOAT_EQ(event.GetProgressPercentageToTheNextMilestone(), 2.0F) << "past the last, against the last";
    event.milestones.reset();
    EXPECT_FLOAT_EQ(event.GetProgressPercentageToTheNextMilestone(), 1.0F);
}

TEST_F(LiveEventModel, TheSpecialGearsMostDamageCountsEveryPartOfTheSet) {
    LiveEventData data;
    data.specialGearDamageBonus = 0.25F;
    data.specialGearParts = {"head", "chest", "legs"};
    // The parts' bonuses add up and do not compound: 100 * (1 + 3 * 0.25) = 175. With no parts in
    // the set the damage stays at 100.
    EXPECT_FLOAT_EQ(data.GetMaxGearBonusDamage(100), 175);
    EXPECT_FLOAT_EQ(data.GetGearBonusDamage(100, 1), 125) << "one part worn";
    data.specialGearParts.clear();
    EXPECT_FLOAT_EQ(data.GetMaxGearBonusDamage(100), 100);
}

TEST_F(LiveEventModel, WinStreakTiersClampTheirIndexes) {
    const LiveEventData data =
        FromJsonText<LiveEventData>(R"({"winStreakTierMultipliers": [1, 1.5, 2], "winStreakTierBucket": 3,
            "winStreakProgressionConfig": [10, 20], "winStreakCostIndex": 5, "specialGearDamageBonus": 0.125})");
    // The tier is the streak divided by the bucket of 3 and the bars are the remainder: 5 gives
    // tier 1 with 2 bars. A streak of 9 would give tier 3, but there are three multipliers, so it
    // stays at index 2.
    const struct {
        int streak, tier, bars;
        float multiplier;
    } cases[] = {{0, 0, 0, 1}, {5, 1, 2, 1.5f}, {9, 2, 0, 2}, {12, 2, 0, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(data.GetWinStreakTier(c.streak), c.tier) << c.streak;
        EXPECT_EQ(data.GetFormattedWinStreak(c.streak), c.bars) << c.streak;
        EXPECT_EQ(data.GetWinStreakMultiplier(data.GetWinStreakTier(c.streak)), c.multiplier) << c.streak;
    }
    // The multiplier limits its own index as well: -1 takes the first entry and 7 the last, so a
    // tier from elsewhere cannot read outside the list.
    EXPECT_EQ(data.GetWinStreakMultiplier(-1), 1);
    EXPECT_EQ(data.GetWinStreakMultiplier(7), 2);
    LiveEventData nine = data;
    nine.winStreak = 9;
    // The streak is full at 9, three tiers of 3 wins, so one more win leaves it there, and a large
    // loss stops at 0.
    EXPECT_EQ(nine.GetIncrementedWinStreak(1), 9);
    EXPECT_EQ(nine.GetIncrementedWinStreak(-20), 0);
    EXPECT_EQ(data.GetWinStreakCost(), 0) << "an index outside the prices costs nothing rather than reading past them";
    // The same rounding of halves to even as for the event bonuses: 12.5 becomes 12.
    EXPECT_EQ(data.GetFormattedSpecialGearDamageBonus(), 12);
}

TEST_F(LiveEventModel, TheConfigurationOutlivesARestartAndAnUnreadableCacheIsDropped) {
    // With nothing stored, Get still answers with a usable default that keeps the feature locked,
    // and WasEverSet tells that default from a saved configuration.
    EXPECT_FALSE(LiveEventsConfig::Get().IsFeatureUnlocked());
    EXPECT_FALSE(LiveEventsConfig::WasEverSet());
    EXPECT_EQ(LiveEventsConfig::Get().GetValidRequirement().minPrimary, 10);
    LiveEventsConfig config;
    config.isEnabled = config.isUnlocked = true;
    config.mapPin = LiveEventsMapPin{.isEnabled = false};
    LiveEventsConfig::SaveConfig(config);
    // Stored before the relaunch, so that what is read afterwards comes from the preferences and
    // not from the configuration still in memory.
    Preferences::Save();
    Relaunch();
    EXPECT_TRUE(LiveEventsConfig::WasEverSet());
    EXPECT_TRUE(LiveEventsConfig::Get().IsFeatureUnlocked());
    EXPECT_FALSE(LiveEventsConfig::Get().IsMapPinHintEnabled());

    // Replaces the unlocked configuration with broken text. Reading it falls back to the locked
    // default, and the key is removed, so the broken text is not met again at the next start.
    Preferences::SetString(LiveEventsConfig::key, "{not json");
    Preferences::Save();
    Relaunch();
    EXPECT_FALSE(LiveEventsConfig::Get().IsFeatureUnlocked());
    EXPECT_FALSE(Preferences::HasKey(LiveEventsConfig::key));
}

TEST_F(LiveEventModel, NotificationsAnnounceStartsAndEndsAndRemindOfPrizesFromNow) {
    SetClock clock;
    // "soon" announces nothing: its start is switched off, and its end is not announced before it
    // has begun. "silent" has no notification settings. "done" has a leaderboard result to claim
    // and gets one reminder for each of the three default durations.
    auto events = std::make_shared<LiveEvents>(FromJsonText<LiveEvents>(R"({"events": [
        {"id": "soon", "startDate": 1700000600, "endDate": 1700090000,
         "notificationConfig": {"isComingSoonEnabled": false, "isEndedEnabled": true}},
        {"id": "later", "startDate": 1700000600, "endDate": 1700090000, "notificationConfig": {"isComingSoonEnabled": true}},
        {"id": "running", "startDate": 1699000000, "endDate": 1700003600,
         "notificationConfig": {"isEndedEnabled": true, "endedDurationAhead": "0:30:00"}},
        {"id": "done", "startDate": 1600000000, "endDate": 1600000100, "notificationConfig": {"isRewardsToClaimEnabled": true},
         "leaderboard": {"hasLeaderboard": true, "result": {"claimableId": "x"}}},
        {"id": "silent", "startDate": 1699000000, "endDate": 1700003600}]})"));
    const std::vector<support::SimpleNotification> notifications =
        LiveEventsNotification(core::TagLogger({"test"}), events).Notifications();
    std::vector<std::string> ids;
    for (const auto& notification : notifications) ids.push_back(notification.AnalyticsId);
    EXPECT_EQ(ids, (std::vector<std::string>{
                       "LiveEventsEventStartedNotification_later", "LiveEventsEventAboutToEndNotification_running",
                       "LiveEventsReward0ToClaimNotification_done", "LiveEventsReward1ToClaimNotification_done",
                       "LiveEventsReward2ToClaimNotification_done"}));
    ASSERT_EQ(notifications.size(), 5U);
    EXPECT_EQ(notifications[0].FireTime, DateTime::FromUnixSeconds(1700000600));
    // The end is announced by the event's own half hour ahead, 1800 seconds before it, and not by
    // the default two hours.
    EXPECT_EQ(notifications[1].FireTime, DateTime::FromUnixSeconds(1700003600 - 1800));
    // Claim reminders count from the current time, not from the event's end, which here is years
    // past: the first comes after 5 minutes, the last after 16 hours.
    EXPECT_EQ(notifications[2].FireTime, DateTime::FromUnixSeconds(Now + 300));
    EXPECT_EQ(notifications[4].FireTime, DateTime::FromUnixSeconds(Now + 16 * 3600));
}

/// A fetcher whose answers the test gives.
struct FakeFetcher : Tracked, app::IDataFetcherWithError {
    bool fetched = false;
    std::string error;
    int fetches = 0;

    // Only counts the call; the answer comes later through Succeed or Fail, which lets a test
    // place it exactly.
    void Fetch() override { ++fetches; }
    bool IsDataFetched() const override { return fetched; }
    std::string GetError() const override { return error; }
    void Dispose() override {}
    // The state changes before the signal is raised, because a listener such as the composite
    // looks at the members' data while it handles the signal.
    void Succeed() {
        fetched = true;
        error.clear();
        FetchSucceeded();
    }
    // The code is stored before the signal, so that a listener can read it from GetError at once.
    void Fail(std::string code) {
        error = std::move(code);
        FetchFailed();
    }
};

TEST_F(LiveEventModel, ACompositeSucceedsOnceWhenAllMembersHaveTheirDataAndPassesOnEveryFailure) {
    FakeFetcher first;
    FakeFetcher second;
    CompositeDataFetcher composite({&first, &second});
    int successes = 0;
    int failures = 0;
    composite.FetchSucceeded.Subscribe([&] { ++successes; });
    composite.FetchFailed.Subscribe([&] { ++failures; });
    composite.Fetch();
    EXPECT_EQ(first.fetches + second.fetches, 2);
    first.Succeed();
    // One member has its data and the other fails twice with the same code: both failures are
    // passed on, and the first member's success alone raises nothing.
    second.Fail("KVXC-LVEVT-002");
    second.Fail("KVXC-LVEVT-002");
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(composite.GetError(), "KVXC-LVEVT-002");
    // This completes the set and raises the one success. The first member's repeated success below
    // must not raise it again.
    second.Succeed();
    first.Succeed();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(composite.GetError(), "");
    int late = 0;
    composite.AddFetchSucceeded(&composite, [&] { ++late; });
    EXPECT_EQ(late, 1) << "a listener after the success hears it at once";

    FakeFetcher ready;
    // The data is there before the composite is built, so it counts as fetched without any Fetch
    // call or signal.
    ready.fetched = true;
    CompositeDataFetcher already({&ready});
    EXPECT_TRUE(already.IsDataFetched());
    composite.Dispose();
    first.Succeed();
    EXPECT_EQ(successes, 1);
}

}  // namespace
}  // namespace karvex::liveevents
