#include <cmath>

#include "backend/backend.h"
#include "base/fields.h"
#include "engine/device/preferences.h"
#include "framework/core/time/trusted_clock.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/reporting/gameplay_data_reporter.h"
#include "game/liveevents/service/live_events_handler.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::liveevents {
namespace {

// The list and the reload of a single event both use this route, so a scripted reply meets
// whichever is sent next, and request counts add up both kinds.
constexpr const char* FetchEventsRoute = "metagame.liveEventsHandler.fetchEvents";
constexpr const char* EndEvent = "catalog.games.karvex.LiveEventEnd";

/// A connected veteran whose live events have been fetched from the stand-in.
class LiveEventsTest : public GameTest {
protected:
    // Has to come first in a test that reads the events, since there is no list before the first
    // good answer. The wait is limited to 5 s of running the game.
    void Open() {
        CreateApp();
        SkipTo(Veteran);
        Connect();
        ASSERT_TRUE(Game().RunUntil([&] { return Service().GetLiveEventsDataFetcher().IsDataFetched(); }, 5));
    }

    static LiveEventsService& Service() { return App::ServicesProvider().GetLiveEventsService(); }
    // Dereferences the list, so it needs a finished fetch: before the first good answer
    // LiveEvents() is null, as one of the tests below checks.
    static LiveEvents& Events() { return *Service().LiveEvents(); }
    // The id must be in the current list. Ask again after a fetch instead of keeping the
    // reference, because the list may have been replaced.
    static LiveEvent& Event(std::string_view id) { return *Events().GetEvent(id); }

    static std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (const LiveEvent& event : Events().events) ids.push_back(event.id);
        return ids;
    }

    /// A won campaign mission of three kills, one of them by a headshot.
    static SinglePlayerGameplayData WonMission() {
        // One hit stands for the headshot, while the three kills are given by targetsKilled. The
        // tests expect 3 * 20 + 10 + 100 = 170 points in marksman-week from this mission.
        SinglePlayerGameplayData::Shot::Hit head{.isTarget = true, .isHeadshot = true, .isKillShot = true};
        return {.levelID = "City01Progress004",
                .shots = std::vector<SinglePlayerGameplayData::Shot>{{.weaponId = "Goshawk", .hits = {head}}},
                .targetsKilled = 3,
                .victory = true,
                .finished = true};
    }

    std::int64_t ServerGold() {
        std::int64_t gold = 0;
        // Takes the first player of the world, which is the local one as long as a test adds no
        // other player whose id sorts before it.
        Game().Server().WithWorld([&](backend::World& world) { gold = world.players.begin()->second.info.gold; });
        return gold;
    }

    /// Claims and waits for the answer: the error code, empty on success.
    std::string Claim(int milestone, economy::ClaimableReceipt* receipt = nullptr) {
        // The optional tells "not answered yet" from success, whose code is the empty string. The
        // callback writes to this local variable, so the wait below has to see the answer before
        // the method returns.
        std::optional<std::string> code;
        Service()
            .GetEventHandler("marksman-week")
            .ClaimMilestone(
                milestone,
                [&](bool success, const std::string& error, const economy::ClaimableReceipt& granted) {
                    code = success ? "" : error;
                    if (receipt) *receipt = granted;
                },
                false);
        EXPECT_TRUE(Game().RunUntil([&] { return code.has_value(); }, 5));
        // A claim that got no answer must not read as success, so it returns a text that no test
        // expects.
        return code.value_or("no answer");
    }
};

TEST_F(LiveEventsTest, FetchesTheConfigurationAndTheEventsOnTheFirstConnectionInTheServersOrder) {
    Open();
    EXPECT_TRUE(LiveEventsConfig::Get().IsFeatureUnlocked());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"marksman-week", "halloween-night", "christmas-eve", "head-hunters",
                                               "zivaz-aru-cup", "squad-showdown", "salt-marsh", "winter-rush"}));
    EXPECT_TRUE(Event("marksman-week").IsEventRunning());
    EXPECT_TRUE(Event("halloween-night").IsComingSoon());
    EXPECT_TRUE(Event("winter-rush").HasEventEnded());
    EXPECT_TRUE(Event("squad-showdown").IsSquadEvent());
    // The event is a squad event too, but the game mode is checked first and so gives the answer.
    EXPECT_EQ(Event("squad-showdown").GetPlayEligibility(), LiveEventPlayEligibility::GameModeBlocked)
        << "its arena is not open to the player";
    EXPECT_TRUE(Events().AnyEventUsesSinglePlayerData());
    for (const LiveEvent& event : Events().events) {
        // An event without a filter, or with a filter that names no game modes, has nothing to
        // compare and would be dereferenced in vain below.
        if (!event.pointProcessorFilter || !event.pointProcessorFilter->gameModes) continue;
        // A name the game does not know would be left out of the valid modes, so equal sizes show
        // that every name was understood.
        EXPECT_EQ(event.pointProcessorFilter->GetValidGameModes()->size(),
                  event.pointProcessorFilter->gameModes->size())
            << event.id << ": every game mode the stand-in names is one the game knows";
    }
    EXPECT_EQ(Event("christmas-eve").pointProcessorFilter->GetValidGameModes(),
              std::vector<PointProcessorFilter::LiveEventGameMode>{PointProcessorFilter::LiveEventGameMode::Xmas});

    // The event is coming soon before the wait and running after it, so its start lies within
    // these 61 s. Its dates do not change: the state is worked out from the clock at each
    // question.
    Game().Seconds(61);
    EXPECT_TRUE(Event("halloween-night").IsEventRunning()) << "by the trusted clock, without a new fetch";
}

TEST_F(LiveEventsTest, TheFirstFetchForgetsTheDeviceKeysOfEventsNoLongerServed) {
    CreateApp();
    SkipTo(Veteran);
    // The stored list ends each id with a comma. The doubled comma at the end gives an empty
    // entry, which has to disappear when the list is written again as "marksman-week,".
    Preferences::SetString("eventsProgress", "gone,marksman-week,,");
    // The indexes of the dropped event have gaps on purpose. The single gap at 1 does not stop the
    // removal, since 2 goes as well; 3 and 4 are both absent, and 5 behind them is no longer
    // reached.
    for (const char* key : {"gone::LastProgress", "gone::0::wasPlayed", "gone::2::wasPlayed", "gone::5::wasPlayed",
                            "marksman-week::LastProgress"}) {
        Preferences::SetInt(key, 1);
    }
    // The keys have to be on the device before this, because connecting starts the first fetch and
    // that one does the tidying.
    Connect();
    ASSERT_TRUE(Game().RunUntil([&] { return Service().GetLiveEventsDataFetcher().IsDataFetched(); }, 5));
    EXPECT_EQ(Preferences::GetString("eventsProgress"), "marksman-week,");
    for (const char* key : {"gone::LastProgress", "gone::0::wasPlayed", "gone::2::wasPlayed"}) {
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
    }
    EXPECT_TRUE(Preferences::HasKey("gone::5::wasPlayed")) << "behind two missing indexes";
    EXPECT_TRUE(Preferences::HasKey("marksman-week::LastProgress"));

    // Puts an id back that the server does not list. A second fetch in the same run must leave it
    // alone, which shows that the tidying is tied to the first fetch and not to each one.
    Preferences::SetString("eventsProgress", "gone,");
    Service().Refetch();
    Game().Seconds(1);
    EXPECT_EQ(Preferences::GetString("eventsProgress"), "gone,") << "only the first fetch after a start tidies";
}

/// The checks run in their order and the first that fails answers: the game mode, then the squad, then the weapon.
TEST_F(LiveEventsTest, PlayEligibilityAnswersTheFirstCheckThatFails) {
    Open();
    const Ref<weapons::WeaponData> selected = App::User().SelectedWeapon();
    ASSERT_TRUE(selected);
    const std::string me = App::PvpManager().Player().publicId;
    ASSERT_FALSE(me.empty());
    const std::string category(EnumName(selected->WeaponCategory()));
    // Any category but the selected weapon's will do: a pistol gives "Shotgun" and everything else
    // gives "Pistol", so the two can never be equal.
    const std::string other = selected->WeaponCategory() == weapons::Category::Pistol ? "Shotgun" : "Pistol";
    // A bare JSON member without braces around it, so that it can be spliced into the objects of
    // the cases below.
    const std::string listed = R"("squadContribution": {"nonContributors": [{"publicId": ")" + me + R"("}]})";
    const struct {
        std::string json;
        LiveEventPlayEligibility expected;
    } cases[] = {
        // Arena is closed to this player: that answers before the wrong weapon category.
        {R"({"pointProcessorFilter": {"gameModes": ["Arena"], "weaponCategories": [")" + other + R"("]}})",
         LiveEventPlayEligibility::GameModeBlocked},
        // Listed among the non-contributors answers before the squad checks and the weapon.
        {R"({"contributionMode": "squad", )" + listed + R"(, "pointProcessorFilter": {"weaponCategories": [")" + other +
             R"("]}})",
         LiveEventPlayEligibility::NotSquadContributor},
        // An individual event does not read the list of non-contributors.
        {R"({)" + listed + R"(, "pointProcessorFilter": {"weaponCategories": [")" + category + R"("]}})",
         LiveEventPlayEligibility::CanPlay},
        {R"({"pointProcessorFilter": {"weaponCategories": [")" + other + R"("], "allowedWeaponIDs": []}})",
         LiveEventPlayEligibility::InvalidWeaponCategory},
        // A list of weapons sent empty allows none of them.
        {R"({"pointProcessorFilter": {"weaponCategories": [")" + category + R"("], "allowedWeaponIDs": []}})",
         LiveEventPlayEligibility::InvalidWeapon},
        {R"({"pointProcessorFilter": {"weaponCategories": [")" + category + R"("], "allowedWeaponIDs": [")" +
             selected->UniqueId() + R"("]}})",
         LiveEventPlayEligibility::CanPlay},
    };
    // The fourth case fails both weapon checks, with the wrong category and an empty list of
    // weapons, and expects the category's answer. With the right category the same empty list
    // gives InvalidWeapon.
    for (const auto& c : cases) {
        EXPECT_EQ(FromJsonText<LiveEvent>(c.json).GetPlayEligibility(), c.expected) << c.json;
    }
}

/// The boost overview lists the event's available weapons and its gear items in the game's order, each with its bonus
/// now and after one more upgrade in whole percents, the most it can give, and what the player can do with it: a
/// weapon takes its first group's multiplier, a gear item the sum of every group that lists it.
TEST_F(LiveEventsTest, TheBoostOverviewListsTheEventsItemsWithTheirBonusesAndStates) {
    Open();
    const Ref<weapons::WeaponData> selected = App::User().SelectedWeapon();
    ASSERT_TRUE(selected);
    // A veteran owns the selected weapon only: a second one is given to it, to be the owned one that is not worn.
    Ref<weapons::WeaponData> spare;
    Ref<weapons::WeaponData> unowned;
    Ref<weapons::WeaponData> unavailable;
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        // Owned weapons are passed over, which leaves those a test can give or withhold. The first
        // available one becomes the spare and the second the unowned one, so the two differ.
        if (weapon == selected || weapon->LongAmount() > 0) continue;
        if (!weapon->Available()) {
            // An unavailable weapon is kept apart and can never become the spare or the unowned
            // one. The game may have none, so the test does not insist on it.
            if (!unavailable) unavailable = weapon;
        } else if (!spare) {
            spare = weapon;
        } else if (!unowned) {
            unowned = weapon;
        }
    }
    ASSERT_TRUE(spare && unowned);
    // An amount above zero is what makes an item owned; the weapon is still not the selected one.
    spare->SetLongAmount(1);
    // Of the gear: an item the player wears, one the player owns (given here, at level 3) and one the player lacks.
    Ref<gear::GearData> wornItem;
    for (const auto& [slot, item] : App::GearManager().EquippedGear()) {
        // A slot can be empty, so the item is checked before it is taken.
        if (item && !wornItem) wornItem = item;
    }
    Ref<gear::GearData> ownedGear;
    Ref<gear::GearData> missingGear;
    for (const Ref<gear::GearData>& item : App::GearManager().AllGearList()) {
        // The owned item is put on level 3 below, so items that cannot be upgraded that far are
        // left out, as are those the player already has.
        if (item->LongAmount() > 0 || item->Upgrade().MaxLevel() < 3) continue;
        if (!ownedGear) {
            ownedGear = item;
        } else if (!missingGear) {
            missingGear = item;
        }
    }
    ASSERT_TRUE(wornItem && ownedGear && missingGear);
    ownedGear->SetLongAmount(1);
    ownedGear->Upgrade().SetCurrentLevel(3);

    LiveEvent event;
    PointsBaseConfig config;
    // The selected weapon is listed twice: only its first group's 5 % counts.
    config.weaponUpgradesBaseMultipliers = {
        {.multiplier = 0.05F, .weaponIDs = {selected->UniqueId(), unowned->UniqueId()}},
        {.multiplier = 0.1F, .weaponIDs = {spare->UniqueId(), selected->UniqueId()}}};
    // Goes into a group like the others, to show that being listed is not enough for a row in the
    // overview.
    if (unavailable) config.weaponUpgradesBaseMultipliers[1].weaponIDs.push_back(unavailable->UniqueId());
    // The owned item is listed twice: 2 % and 3 % add up.
    config.gearUpgradesBaseMultipliers = {
        {.multiplier = 0.02F, .gearIDs = {wornItem->UniqueId(), ownedGear->UniqueId(), missingGear->UniqueId()}},
        {.multiplier = 0.03F, .gearIDs = {ownedGear->UniqueId()}}};
    // The event is built by hand and has nothing but this configuration: the overview needs
    // neither dates nor a fetched list.
    event.pointsBaseConfig = config;
    const BoostOverview overview = event.GetBoostOverview(App::User(), App::GearManager());

    // Listed and available, in the order of the player's weapons.
    std::vector<Ref<weapons::WeaponData>> expectedWeapons;
    // The groups name the weapons in another order, selected, unowned, then spare. Walking the
    // player's own list gives the order that the rows must have.
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (weapon == selected || weapon == spare || weapon == unowned) expectedWeapons.push_back(weapon);
    }
    ASSERT_EQ(overview.weapons.size(), expectedWeapons.size()) << "an unavailable weapon stays out";
    // Rounds to whole percents before narrowing to float. In the default rounding mode a half goes
    // to the even neighbour: 0.125 gives 12.5 and then 12, while 0.375 gives 37.5 and then 38.
    const auto percent = [](double fraction) { return static_cast<float>(std::nearbyint(fraction * 100)); };
    for (std::size_t i = 0; i < expectedWeapons.size(); ++i) {
        const BoostedItemOverview<weapons::WeaponData>& row = overview.weapons[i];
        const Ref<weapons::WeaponData>& weapon = expectedWeapons[i];
        SCOPED_TRACE(weapon->UniqueId());
        EXPECT_EQ(row.Item, weapon);
        // Only the spare is in the second group alone. The selected weapon is in both and keeps
        // the first group's 0.05, not 0.1 and not their sum.
        const double multiplier = weapon == spare ? 0.1 : 0.05;
        const int upgrades = weapon->TotalUpgrades();
        EXPECT_FLOAT_EQ(row.FromPercent, percent(multiplier * upgrades));
        // A weapon with no upgrade left shows the same bonus twice. Otherwise one more step is
        // added before rounding: at 0.05 with 3 upgrades the row goes from 15 to 20.
        EXPECT_FLOAT_EQ(row.ToPercent, weapon->IsMaxedOut() ? row.FromPercent : percent(multiplier * (upgrades + 1)));
        // The most a weapon can give is not rounded, so it is compared with a small tolerance:
        // 0.05 with 10 upgrades in all would be 50.
        EXPECT_NEAR(row.MaxPercent, multiplier * weapon->TotalMaxUpgrades() * 100, 1e-3);
        // The order matters: ownership is asked first, then whether the weapon is worn, and being
        // maxed counts only for the one that is both.
        const BoostedItemState state = weapon == unowned      ? BoostedItemState::NotPurchased
                                       : weapon == spare      ? BoostedItemState::NotEquipped
                                       : weapon->IsMaxedOut() ? BoostedItemState::EquippedAndMaxed
                                                              : BoostedItemState::Equipped;
        EXPECT_EQ(row.ItemState, state);
    }
    EXPECT_FLOAT_EQ(overview.currentWeaponBonus, percent(0.05 * selected->TotalUpgrades()));

    ASSERT_EQ(overview.gears.size(), 3u) << "only the listed gear items";
    for (const BoostedItemOverview<gear::GearData>& row : overview.gears) {
        SCOPED_TRACE(row.Item->UniqueId());
        const int level = row.Item->Upgrade().CurrentLevel();
        // The owned item is in both gear groups, and gear adds them: 0.02 + 0.03 = 0.05. The two
        // others are in the first group alone.
        const double sum = row.Item == ownedGear ? 0.05 : 0.02;
        EXPECT_FLOAT_EQ(row.FromPercent, percent(sum * level));
        // For the owned item at level 3 this is 0.05 * 3 + 0.02 = 0.17, so 17 percent and not the
        // 20 that both groups together would give.
        EXPECT_FLOAT_EQ(row.ToPercent, percent(sum * level + 0.02)) << "one more upgrade adds the first group's 2 %";
        EXPECT_NEAR(row.MaxPercent, 0.02 * row.Item->Upgrade().MaxLevel() * 100, 1e-3);
        const BoostedItemState state = row.Item == missingGear         ? BoostedItemState::NotPurchased
                                       : row.Item == ownedGear         ? BoostedItemState::NotEquipped
                                       : row.Item->IsUpgradeMaxedOut() ? BoostedItemState::EquippedAndMaxed
                                                                       : BoostedItemState::Equipped;
        EXPECT_EQ(row.ItemState, state);
    }
    // Searches the rows by their item, since the overview's order is the game's and the test does
    // not know the place of the owned item.
    const auto owned = std::ranges::find(overview.gears, ownedGear, [](const auto& row) { return row.Item; });
    ASSERT_NE(owned, overview.gears.end());
    EXPECT_FLOAT_EQ(owned->FromPercent, 15) << "3 levels at 2 % and 3 %";
    // The owned item's 15 percent stays out because it is not worn, so the sum comes down to the
    // worn item's own 2 percent a level.
    EXPECT_FLOAT_EQ(overview.currentGearBonus, percent(0.02 * wornItem->Upgrade().CurrentLevel()))
        << "the worn gear only";
}

/// At the end of a match the points go to both versions of an event: the squad event's individual counterpart is the
/// first running individual event of its type, and an individual event's squad counterpart the first running squad
/// event of its type that the player may contribute to.
TEST_F(LiveEventsTest, AnEventsCounterpartIsTheFirstRunningOneOfItsTypeAndTheOtherMode) {
    Open();
    const std::string me = App::PvpManager().Player().publicId;
    // Being in a squad is a condition for contributing to a squad event; the last check of the
    // test takes it away again.
    App::MetagamePlayerHolder().Player().clanId = "squad-7";
    // Taken from the clock that the events themselves are judged by, so the offsets below mean the
    // same to both.
    const std::int64_t now = core::TrustedClock::UtcNow().ToUnixSeconds();
    // Builds an event from offsets in seconds: -100 and 100 make one that runs now, 100 and 200
    // one that is still to come. With listsMe the player is put among those who may not
    // contribute.
    const auto event = [&](const char* id, const char* type, const char* mode, std::int64_t start, std::int64_t end,
                           bool listsMe = false) {
        LiveEvent made;
        made.id = id;
        made.type = type;
        made.contributionMode = mode;
        made.startDate = now + start;
        made.endDate = now + end;
        if (listsMe)
            made.squadContribution =
                FromJsonText<ContributionInfo>(R"({"nonContributors": [{"publicId": ")" + me + R"("}]})");
        return made;
    };
    LiveEvents events;
    // Seen from "squad", "solo-ended" is over and "solo-other" has another type, so "solo" is the
    // first match and wins over "solo-later" by its place. Seen from "solo", "squad-blocked" lists
    // the player and "squad-coming" has not begun, which leaves "squad".
    events.events = {event("solo-ended", "headhunters", "Individual", -200, -100),
                     event("solo-other", "xmas", "Individual", -100, 100),
                     event("solo", "headhunters", "Individual", -100, 100),
                     event("solo-later", "headhunters", "Individual", -100, 100),
                     event("squad-blocked", "headhunters", "Squad", -100, 100, true),
                     event("squad-coming", "headhunters", "Squad", 100, 200),
                     event("squad", "headhunters", "Squad", -100, 100)};
    // These refer to elements of the list, and the checks compare addresses. The list must
    // therefore not grow or be copied between here and the last check.
    const LiveEvent& solo = *events.GetEvent("solo");
    const LiveEvent& squad = *events.GetEvent("squad");
    EXPECT_EQ(events.FindIndividualEventOrDefault(solo), &solo) << "an individual event is its own";
    EXPECT_EQ(events.FindIndividualEventOrDefault(squad), &solo);
    EXPECT_EQ(events.FindClanEventOrDefault(squad), &squad) << "a squad event is its own";
    EXPECT_EQ(events.FindClanEventOrDefault(solo), &squad) << "past one that lists the player and one not begun";
    // The list holds no squad event of type "xmas", so there is no counterpart, and the answer is
    // null and not some event of another type.
    EXPECT_EQ(events.FindClanEventOrDefault(*events.GetEvent("solo-other")), nullptr);
    App::MetagamePlayerHolder().Player().clanId.clear();
    EXPECT_EQ(events.FindClanEventOrDefault(solo), nullptr) << "without a squad the player contributes to none";
}

/// The weapons a filter allows are the player's listed weapons of its categories; without categories, every listed one.
TEST_F(LiveEventsTest, AFiltersValidWeaponsAreThePlayersListedWeaponsOfItsCategories) {
    Open();
    const Ref<weapons::WeaponData> selected = App::User().SelectedWeapon();
    ASSERT_TRUE(selected);
    const std::string category(EnumName(selected->WeaponCategory()));
    const std::string other = selected->WeaponCategory() == weapons::Category::Pistol ? "Shotgun" : "Pistol";
    // The second id belongs to no weapon of the player. It has to vanish from the result without
    // spoiling the valid one beside it.
    const std::string ids = R"("allowedWeaponIDs": [")" + selected->UniqueId() + R"(", "no-such-weapon"])";
    const struct {
        std::string json;
        // The two empty results differ: nullopt means that the filter sent no list of weapons and
        // so sets no limit by id, while an empty vector means that it has a list and none of the
        // player's weapons passes.
        std::optional<std::vector<Ref<weapons::WeaponData>>> expected;
    } cases[] = {
        {R"({"weaponCategories": [")" + category + R"("], )" + ids + "}", std::vector{selected}},
        {R"({"weaponCategories": [")" + other + R"("], )" + ids + "}", std::vector<Ref<weapons::WeaponData>>{}},
        {"{" + ids + "}", std::vector{selected}},
        {R"({"weaponCategories": [")" + category + R"("], "allowedWeaponIDs": []})",
         std::vector<Ref<weapons::WeaponData>>{}},
        {R"({"weaponCategories": [")" + category + R"("]})", std::nullopt},
    };
    for (const auto& c : cases) {
        const PointProcessorFilter filter = FromJsonText<PointProcessorFilter>(c.json);
        EXPECT_EQ(filter.ValidWeapons(), c.expected) << c.json;
    }
}

TEST_F(LiveEventsTest, AnEventsTextFallsBackToTheSharedOneAndThenToItsKey) {
    CreateApp();
    // Three steps are tried in turn: "Marksman" has a title of its own, "Elsewhere" has none and
    // takes the shared "Live event", and a text that neither has comes back as its key,
    // "NoSuchText".
    EXPECT_EQ(LiveEventsLocalization::Get("Marksman", "Title"), "Marksman week");
    EXPECT_EQ(LiveEventsLocalization::Get("Elsewhere", "Title"), "Live event");
    // An empty type has no texts of its own and goes straight to the shared ones.
    EXPECT_EQ(LiveEventsLocalization::Get("", "HubEvents"), "Events");
    EXPECT_EQ(LiveEventsLocalization::Get("Marksman", "NoSuchText"), "NoSuchText");
    EXPECT_EQ(LiveEventsLocalization::LocalizePlayEligibility("", LiveEventPlayEligibility::InvalidWeapon),
              "Equip one of the event's weapons to play");
}

/// The names of the seasonal modes lose their colour and bold marks only: other marks and the marked words stay.
TEST(LiveEventsTexts, AModesNameLosesOnlyItsColourAndBoldMarks) {
    // A colour is six or eight hex digits in brackets, and [-] ends it. Five digits, an ordinary
    // word in brackets and a bracket that is never closed are not marks and stay as they are.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"[b]Night[/b] of the [ff8800]dead[-]", "Night of the dead"},
        {"[ff880080]Eve[-] [i]and[/i] [u]snow[/u]", "Eve [i]and[/i] [u]snow[/u]"},
        {"[12345] [tag] [-", "[12345] [tag] [-"},
    };
    for (const auto& [marked, plain] : cases) {
        EXPECT_EQ(LiveEventsLocalization::WithoutColourAndBold(marked), plain) << marked;
    }
}

// A request sent without a callback still goes out, and its answer is dropped: the channel answers in send order, so
// once the next request's callback has run, the first answer has come and gone.
TEST_F(LiveEventsTest, TheHandlersRequestsMayBeSentWithoutACallback) {
    Open();
    constexpr const char* LeaderboardRoute = "metagame.liveEventsHandler.fetchEventLeaderboard";
    // The count is taken before sending, so the check at the end compares a difference and does
    // not depend on what start-up has already asked for.
    const std::size_t sent = Game().Server().Requests(LeaderboardRoute).size();
    const LiveEventsHandler handler(App::MetagameCommunication());
    handler.FetchEventLeaderboard("marksman-week");
    std::optional<bool> answered;
    // This request serves as a marker: once its answer is here, the leaderboard's answer before it
    // has been handled too.
    handler.FetchConfigs([&](bool success, const LiveEventsHandler::FetchConfigsResponse&) { answered = success; });
    ASSERT_TRUE(Game().RunUntil([&] { return answered.has_value(); }, 5));
    EXPECT_TRUE(*answered);
    EXPECT_EQ(Game().Server().Requests(LeaderboardRoute).size(), sent + 1);
}

TEST_F(LiveEventsTest, ASuccessWithoutEventsIsAnErrorThatIsRetriedAfterTwoSeconds) {
    CreateApp();
    SkipTo(Veteran);
    // Scripted before connecting, because the first fetch goes out with the connection. The reply
    // is used once, and the next request gets the server's ordinary list.
    Game().Server().Script(FetchEventsRoute, backend::Reply::Answer(JsonValue::Object()).Times(1));
    Connect();
    app::IDataFetcherWithError& fetcher = Service().GetLiveEventsDataFetcher();
    ASSERT_TRUE(Game().RunUntil([&] { return fetcher.GetError() == "KVXC-LVEVT-001"; }, 5));
    EXPECT_EQ(Service().LiveEvents(), nullptr);
    // The wait stops half a second short of the retry, and the one after it ends at 2.5 s, half a
    // second past it.
    Game().Seconds(1.5);
    EXPECT_FALSE(fetcher.IsDataFetched());
    Game().Seconds(1);
    EXPECT_TRUE(fetcher.IsDataFetched());
    // The code of the failure is cleared by the good answer, so a reader of GetError does not see
    // an old error beside fresh data.
    EXPECT_EQ(fetcher.GetError(), "");
    // One request failed and one retry succeeded; a third would mean that a retry was still
    // pending after the success.
    EXPECT_EQ(Game().Server().Requests(FetchEventsRoute).size(), 2U);
}

TEST_F(LiveEventsTest, FailedFetchesAreRetriedAfterDoublingWaitsAndASuccessStartsThemAgainAtTwoSeconds) {
    CreateApp();
    SkipTo(Veteran);
    // Three empty answers make three waits before the fourth request, which gets the real list.
    Game().Server().Script(FetchEventsRoute, backend::Reply::Answer(JsonValue::Object()).Times(3));
    Connect();
    app::IDataFetcherWithError& fetcher = Service().GetLiveEventsDataFetcher();
    ASSERT_TRUE(Game().RunUntil([&] { return fetcher.GetError() == "KVXC-LVEVT-001"; }, 5));
    const auto sent = [&] { return Game().Server().Requests(FetchEventsRoute).size(); };
    // Seconds after the first failure, and the requests sent by then: retries 2, 4 and 8 s apart.
    const struct {
        double after;
        std::size_t requests;
    } timeline[] = {{1.75, 1}, {2.25, 2}, {5.75, 2}, {6.25, 3}, {13.75, 3}, {14.25, 4}};
    double elapsed = 0;
    // The waits add up to retries at 2, 2 + 4 = 6 and 6 + 8 = 14 s. Each is looked at a quarter of
    // a second before and after, and elapsed turns these moments into the time still to run.
    for (const auto& step : timeline) {
        Game().Seconds(step.after - elapsed);
        elapsed = step.after;
        EXPECT_EQ(sent(), step.requests) << step.after << " s after the first failure";
    }
    EXPECT_TRUE(fetcher.IsDataFetched());

    // After a success the next failure waits 2 s again, and a second failure meanwhile starts no second wait.
    Game().Server().Script(FetchEventsRoute, backend::Reply::Answer(JsonValue::Object()).Times(2));
    // Four requests have been sent by now. This one is the fifth and the one below the sixth, and
    // both are met by the scripted empty answers.
    Service().Refetch();
    ASSERT_TRUE(Game().RunUntil([&] { return fetcher.GetError() == "KVXC-LVEVT-001"; }, 5));
    Service().Refetch();
    ASSERT_TRUE(Game().RunUntil([&] { return sent() == 6; }, 5));
    // A wait carried over from the earlier failures would be 16 s, not 2 s, and the retry would
    // then not come within the next second.
    Game().Seconds(1.5);
    EXPECT_EQ(sent(), 6U);
    Game().Seconds(1);
    EXPECT_EQ(sent(), 7U) << "one retry, 2 s after the first of the two failures";
    EXPECT_TRUE(fetcher.IsDataFetched());
    // If the second failure had started a wait of its own, its request would show up in these 5 s
    // as the eighth.
    Game().Seconds(5);
    EXPECT_EQ(sent(), 7U);
}

TEST_F(LiveEventsTest, MissionsScorePointsAndAReachedMilestoneIsGrantedOnceAcrossARelaunch) {
    Open();
    // The service changes its reporter with the connection. The cast makes sure that the one that
    // sends to the server is in place before a mission is reported.
    ASSERT_TRUE(dynamic_cast<ClientGameplayDataReporter*>(&Service().ClientGameplayDataReporter()) != nullptr);
    EXPECT_EQ(Event("marksman-week").progress, 0);
    Service().ClientGameplayDataReporter().ReportSinglePlayerGameplayData(WonMission());
    // Lets the report reach the server before the list is asked for again; the new list then
    // contains its points.
    Game().Seconds(0.5);
    Service().Refetch();
    ASSERT_TRUE(Game().RunUntil([&] { return Service().GetLiveEventsDataFetcher().IsDataFetched(); }, 5));
    // The points are counted by the server, so they are read from a newly fetched list and not
    // right after the report.
    EXPECT_EQ(Event("marksman-week").progress, 3 * 20 + 10 + 100);
    EXPECT_EQ(Event("halloween-night").progress, 0) << "it does not count campaign missions";
    // The 170 points pass the first milestone and not the second, which gives one prize to claim.
    EXPECT_EQ(Event("marksman-week").GetNumberOfUnclaimedMilestonePrizes(), 1);

    const std::int64_t gold = ServerGold();
    economy::ClaimableReceipt receipt;
    EXPECT_EQ(Claim(0, &receipt), "");
    EXPECT_EQ(receipt.gold, 500);
    // The receipt tells the client what was granted, and the world tells whether the player really
    // has it: the two are checked separately.
    EXPECT_EQ(ServerGold(), gold + 500);
    EXPECT_TRUE(Event("marksman-week").milestones->milestones[0].claimed);
    EXPECT_EQ(Event("marksman-week").GetNumberOfUnclaimedMilestonePrizes(), 0);
    EXPECT_EQ(Claim(1), "KVXC-LVEVT-004") << "not reached: its id is the empty one";

    // After a new start nothing is left of the fetched list, so the points and the claimed mark
    // below must come from the server.
    Relaunch();
    Connect();
    ASSERT_TRUE(Game().RunUntil([&] { return Service().GetLiveEventsDataFetcher().IsDataFetched(); }, 5));
    EXPECT_EQ(Event("marksman-week").progress, 170);
    EXPECT_TRUE(Event("marksman-week").milestones->milestones[0].claimed);
    // A milestone already claimed is refused with the same code as one not reached, and the gold
    // stays at one grant.
    EXPECT_EQ(Claim(0), "KVXC-LVEVT-004");
    EXPECT_EQ(ServerGold(), gold + 500);
}

TEST_F(LiveEventsTest, TheElitePassOpensThePremiumTrackOfReachedMilestones) {
    Open();
    Service().ClientGameplayDataReporter().ReportSinglePlayerGameplayData(WonMission());
    Game().Seconds(1);
    EXPECT_EQ(Event("marksman-week").GetNumberOfUnclaimedMilestonePrizes(), 1);
    // The server switches the pass on only for a player with premium status: a multiplayer subscriber.
    Game().Server().WithWorld([](backend::World& world) {
        // Premium status for a week, 7 * 86400 = 604800 s, counted from the server's own clock
        // because the server is the one to check it.
        world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
    });
    std::optional<std::string> failed;
    bool activated = false;
    Service()
        .GetEventHandler("marksman-week")
        .ActivateEventElitePass(
            "marksman-week", [&] { activated = true; }, [&](const std::string& code) { failed = code; });
    // Waits for either outcome, so a refusal ends the wait at once and shows up in the checks, not
    // as a timeout.
    ASSERT_TRUE(Game().RunUntil([&] { return activated || failed; }, 5));
    EXPECT_TRUE(activated);
    EXPECT_TRUE(Event("marksman-week").IsElitePassActive());
    // The same reached milestone now has two prizes open, the free one and the premium one.
    EXPECT_EQ(Event("marksman-week").GetNumberOfUnclaimedMilestonePrizes(), 2);

    std::optional<bool> claimed;
    economy::ClaimableReceipt receipt;
    Service()
        .GetEventHandler("marksman-week")
        .ClaimMilestone(
            0,
            [&](bool success, const std::string&, const economy::ClaimableReceipt& granted) {
                claimed = success;
                receipt = granted;
            },
            true);
    ASSERT_TRUE(Game().RunUntil([&] { return claimed.has_value(); }, 5));
    EXPECT_TRUE(*claimed);
    EXPECT_EQ(receipt.gems, 5);
    // The last argument of ClaimMilestone chose the premium track. The two tracks have separate
    // marks, so the free prize of this milestone can still be claimed.
    EXPECT_TRUE(Event("marksman-week").milestones->milestones[0].premiumClaimed);
    EXPECT_FALSE(Event("marksman-week").milestones->milestones[0].claimed);
}

TEST_F(LiveEventsTest, AnElitePassWhoseEventCannotBeReloadedReportsTheReloadsCodeAndChangesNothing) {
    Open();
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
    });
    // Copied by value, since a reload may replace the event and a reference would then show the
    // new state on both sides of the comparison.
    const MilestoneInfo before = *Event("marksman-week").milestones;
    // Set after Open, so that the refusal meets the reload of the event that follows the
    // activation and not the first list.
    Game().Server().Script(FetchEventsRoute, backend::Reply::Refuse("KVX-503").Times(1));
    std::optional<std::string> failed;
    bool activated = false;
    Service()
        .GetEventHandler("marksman-week")
        .ActivateEventElitePass(
            "marksman-week", [&] { activated = true; }, [&](const std::string& code) { failed = code; });
    ASSERT_TRUE(Game().RunUntil([&] { return activated || failed; }, 5));
    EXPECT_FALSE(activated);
    EXPECT_EQ(failed, "KVX-503") << "the code of the failed reload, not of the activation";
    // The activation itself went through. What failed is the reload after it, and the caller hears
    // of that through the failure callback alone.
    EXPECT_EQ(Game().Server().Requests("activateElitePassInEvent").size(), 1u);
    EXPECT_FALSE(Event("marksman-week").IsElitePassActive());
    // Comparing the JSON text covers every field that is sent, the claimed marks included, without
    // naming them one by one.
    EXPECT_EQ(ToJsonText(*Event("marksman-week").milestones), ToJsonText(before));
}

// Joining or leaving a squad fetches the events again and replaces their handlers; an activation on its way still tells
// its caller, whose screen would otherwise wait for good with the pass switched on at the server.
TEST_F(LiveEventsTest, AnElitePassActivatedWhileTheEventsAreFetchedAgainStillTellsItsCaller) {
    Open();
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
    });
    std::optional<std::string> failed;
    int activated = 0;
    Service()
        .GetEventHandler("marksman-week")
        .ActivateEventElitePass("marksman-week", [&] { ++activated; }, [&](const std::string& code) { failed = code; });
    // Comes before the game has run a step, so the activation is still unanswered when its handler
    // is dropped.
    Service().OnLocalPlayerLeftClan(false);
    ASSERT_TRUE(Game().RunUntil([&] { return activated > 0 || failed; }, 5));
    ASSERT_TRUE(Game().RunUntil([&] { return Service().GetLiveEventsDataFetcher().IsDataFetched(); }, 5));
    // More time after both answers, so that a second call of the callback would still be counted;
    // this is also why activated is a number and not a flag.
    Game().Seconds(0.5);
    EXPECT_EQ(activated, 1);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(Event("marksman-week").IsElitePassActive());
}

TEST_F(LiveEventsTest, AListOrConfigurationFetcherDisposedBeforeItsAnswerTellsNobody) {
    Open();
    // Two fetchers of the test's own, apart from those of the service, so that disposing them does
    // not disturb the service's list.
    LiveEventsConfigDataFetcher config(App::MetagameCommunication());
    LiveEventsDataFetcher list(App::MetagameCommunication());
    Tracked listener;
    int told = 0;
    // The casts give both addresses the common interface type, which an initializer list needs to
    // hold them together.
    for (app::IDataFetcherWithError* fetcher :
         {static_cast<app::IDataFetcherWithError*>(&config), static_cast<app::IDataFetcherWithError*>(&list)}) {
        fetcher->FetchSucceeded.Subscribe(&listener, [&] { ++told; });
        fetcher->FetchFailed.Subscribe(&listener, [&] { ++told; });
        fetcher->Fetch();
        // Dispose follows the request at once, before the game can run and deliver an answer.
        fetcher->Dispose();
    }
    // The data still arrives in a disposed fetcher. Waiting for it proves that the answers came,
    // so a count of 0 means nobody was told and not that nothing happened.
    ASSERT_TRUE(Game().RunUntil([&] { return config.IsDataFetched() && list.IsDataFetched(); }, 5));
    EXPECT_EQ(told, 0);
}

TEST_F(LiveEventsTest, AClaimSentTwiceIsGrantedOnceAndBothCallersHearTheFirstAnswer) {
    Open();
    Service().ClientGameplayDataReporter().ReportSinglePlayerGameplayData(WonMission());
    Service().Refetch();
    Game().Seconds(1);
    const std::int64_t gold = ServerGold();
    int successes = 0;
    int calls = 0;
    // Both claims are sent before the game runs on, so the second goes out while the first is
    // unanswered.
    for (int i = 0; i < 2; ++i) {
        Service()
            .GetEventHandler("marksman-week")
            .ClaimMilestone(
                0,
                [&](bool success, const std::string&, const economy::ClaimableReceipt&) {
                    ++calls;
                    // A success adds 1 and a failure 0, so 2 means that both callers heard a
                    // success.
                    successes += success;
                },
                false);
    }
    Game().Seconds(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(successes, 2) << "the first answer is the success, and it calls both";
    EXPECT_EQ(ServerGold(), gold + 500);
    // Both requests did go out, and the server turns the second one down: the gold above rises by
    // 500 and not by 1000.
    EXPECT_EQ(Game().Server().Requests("claimableHandler.applyClaim").size(), 2U);
}

// The server grants a claim it has been sent, also when the events are fetched again meanwhile (the player left a level
// or a squad): the answer still reaches its caller, whose receipt gives the prize to the player, and the fetched track
// shows the claim.
TEST_F(LiveEventsTest, AClaimGrantedAfterARefetchDroppedItsHandlerStillReachesItsCallerOnce) {
    Open();
    Service().ClientGameplayDataReporter().ReportSinglePlayerGameplayData(WonMission());
    Service().Refetch();
    ASSERT_TRUE(Game().RunUntil([&] { return Service().GetLiveEventsDataFetcher().IsDataFetched(); }, 5));
    // The prize has to be open before the claim, or the claimed mark at the end would prove
    // nothing.
    ASSERT_FALSE(Event("marksman-week").milestones->milestones[0].claimed);
    const std::int64_t gold = ServerGold();
    int calls = 0;
    bool granted = false;
    std::int64_t receiptGold = 0;
    Service()
        .GetEventHandler("marksman-week")
        .ClaimMilestone(
            0,
            [&](bool success, const std::string&, const economy::ClaimableReceipt& receipt) {
                ++calls;
                granted = success;
                receiptGold = receipt.gold;
            },
            false);
    // Sent right behind the claim, so the handler that holds the callback is dropped before the
    // answer is there.
    Service().Refetch();
    ASSERT_TRUE(Game().RunUntil([&] { return calls > 0; }, 5));
    ASSERT_TRUE(Game().RunUntil([&] { return Service().GetLiveEventsDataFetcher().IsDataFetched(); }, 5));
    // Leaves time for a second call, which the exact count below would show.
    Game().Seconds(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(granted);
    EXPECT_EQ(receiptGold, 500) << "the receipt of what the server granted";
    EXPECT_EQ(ServerGold(), gold + 500);
    EXPECT_TRUE(Event("marksman-week").milestones->milestones[0].claimed) << "the fetched track shows the claim";
    EXPECT_EQ(Event("marksman-week").GetNumberOfUnclaimedMilestonePrizes(), 0);
}

TEST_F(LiveEventsTest, AClaimRetriedFromItsOwnCallbackWaitsForItsOwnAnswer) {
    Open();
    Service().ClientGameplayDataReporter().ReportSinglePlayerGameplayData(WonMission());
    Service().Refetch();
    // The refetch has to be over before the handler is taken, because the test keeps a reference
    // to it and a new list would replace the handlers.
    Game().Seconds(1);
    int retries = 0;
    EventHandler& handler = Service().GetEventHandler("marksman-week");
    handler.ClaimMilestone(
        0,
        [&](bool, const std::string&, const economy::ClaimableReceipt&) {
            // The retry is made while the callbacks of the first answer are being run. It must be
            // put down for the next answer: if it joined the running round, the first answer would
            // count as its own.
            handler.ClaimMilestone(
                0, [&](bool, const std::string&, const economy::ClaimableReceipt&) { ++retries; }, false);
        },
        false);
    ASSERT_TRUE(Game().RunUntil([&] { return retries > 0; }, 5));
    // The second answer has arrived by now. A retry already called by the first answer would be
    // counted twice here or show up too early.
    Game().Seconds(1);
    EXPECT_EQ(retries, 1) << "called by the retry's answer only";
    EXPECT_EQ(Game().Server().Requests("claimableHandler.applyClaim").size(), 2U);
}

TEST_F(LiveEventsTest, LeavingASquadDropsTheEventHandlersAndTheirLateAnswersReachNobody) {
    Open();
    EventHandler& handler = Service().GetEventHandler("marksman-week");
    // The service keeps one handler for an event, so the listeners added below hang on the same
    // object that the service later drops.
    EXPECT_EQ(&Service().GetEventHandler("marksman-week"), &handler);
    bool heard = false;
    handler.GetEventDataFetcher().FetchSucceeded.Subscribe([&] { heard = true; });
    handler.GetEventDataFetcher().FetchFailed.Subscribe([&] { heard = true; });
    // Its answer is still on the way when the squad is left. Nobody may hear it, although the list
    // fetched in its place arrives.
    handler.GetEventDataFetcher().Fetch();
    Service().OnLocalPlayerLeftClan(false);
    Game().Seconds(2);
    EXPECT_FALSE(heard);
    EXPECT_EQ(Game().Server().Requests(FetchEventsRoute).size(), 3U) << "the first list, the event and the new list";
    EXPECT_TRUE(Service().GetLiveEventsDataFetcher().IsDataFetched());
}

TEST_F(LiveEventsTest, TheLeaderboardRanksThePlayerAmongTheWorldsPlayers) {
    Open();
    Service().ClientGameplayDataReporter().ReportSinglePlayerGameplayData(WonMission());
    Game().Seconds(1);
    Game().Server().WithWorld([](backend::World& world) {
        backend::Player rival;
        rival.info = {.userId = "0000-rival", .publicId = "P-9999", .name = "Odette Marsh"};
        world.players.emplace("0000-rival", rival);
        // Far above anything the local player has, so the rival's name at the top shows that real
        // scores are ranked.
        world.rankings.SetScore("0000-rival", "liveEvents.marksman-week", 999999);
    });
    app::IDataFetcherWithError& fetcher = Service().GetEventHandler("marksman-week").GetLeaderboardDataFetcher();
    bool answered = false;
    fetcher.FetchSucceeded.Subscribe([&] { answered = true; });
    fetcher.Fetch();
    ASSERT_TRUE(Game().RunUntil([&] { return answered; }, 5));
    EXPECT_TRUE(fetcher.IsDataFetched());
    const Leaderboard& board = *Event("marksman-week").leaderboard;
    ASSERT_GE(board.entries.size(), 10U);
    EXPECT_EQ(board.entries.front().name, "Odette Marsh");
    ASSERT_GE(board.playerPosition, 1);
    // Positions count from 1 and entries from 0, so position 1 is entry 0. The check above keeps a
    // position of 0 or less from turning into a huge index here.
    const LeaderboardEntry& own = board.entries[static_cast<std::size_t>(board.playerPosition - 1)];
    EXPECT_EQ(own.score, 170);
    EXPECT_EQ(own.position, board.playerPosition);
    // Starts at the second entry because each one is compared with the one before it; equal scores
    // may stand side by side.
    for (std::size_t i = 1; i < board.entries.size(); ++i) {
        EXPECT_GE(board.entries[i - 1].score, board.entries[i].score) << "in position order";
    }
}

TEST_F(LiveEventsTest, AFailedAnswerWithoutACodeStillLeavesAnError) {
    Open();
    // The code is present but empty, which is replaced by "KVX-000" so that GetError still tells a
    // failure from a good answer.
    const JsonValue codeless = JsonValue::Object({{"code", ""}});
    Game().Server().Script("metagame.liveEventsHandler.fetchEventLeaderboard",
                           backend::Reply::Answer(codeless).Times(1));
    app::IDataFetcherWithError& leaderboard = Service().GetEventHandler("marksman-week").GetLeaderboardDataFetcher();
    bool failed = false;
    leaderboard.FetchFailed.Subscribe([&] { failed = true; });
    leaderboard.Fetch();
    ASSERT_TRUE(Game().RunUntil([&] { return failed; }, 5));
    EXPECT_EQ(leaderboard.GetError(), "KVX-000") << "an empty error would read as a good answer";

    Game().Server().Script(FetchEventsRoute, backend::Reply::Answer(codeless).Times(1));
    app::IDataFetcherWithError& list = Service().GetLiveEventsDataFetcher();
    list.Fetch();
    // The list was fetched before and its data is still there, so the wait looks for the error and
    // not for IsDataFetched.
    ASSERT_TRUE(Game().RunUntil([&] { return !list.GetError().empty(); }, 5));
    EXPECT_EQ(list.GetError(), "KVX-000");
}

TEST_F(LiveEventsTest, EnteringARunningEventClearsItsBadgeForGood) {
    Open();
    EXPECT_EQ(Event("marksman-week").GetNumberOfEventNotifications(), 1);
    EXPECT_EQ(Event("halloween-night").GetNumberOfEventNotifications(), 0);
    // Other events may have a badge as well, so the check is for one fewer than before and not for
    // a fixed number.
    const int total = Events().GetNumberOfEventNotifications();
    Service().GetEventHandler("marksman-week").MarkEventAsSeenOnHub();
    EXPECT_EQ(Events().GetNumberOfEventNotifications(), total - 1);

    Service().GetEventHandler("halloween-night").GetEventDataFetcher().Fetch();
    Game().Seconds(1);
    Service().GetEventHandler("marksman-week").GetEventDataFetcher().Fetch();
    // The reload puts a new object from the server in the event's place. The seen mark is the
    // device's, so it has to be applied to that object again.
    Game().Seconds(1);
    EXPECT_TRUE(Event("marksman-week").HasBeenSeen()) << "a reloaded event keeps the device's mark";
    // The mark was saved on the device, so the badge must stay away in a new run too.
    Relaunch();
    Connect();
    ASSERT_TRUE(Game().RunUntil([&] { return Service().GetLiveEventsDataFetcher().IsDataFetched(); }, 5));
    EXPECT_EQ(Event("marksman-week").GetNumberOfEventNotifications(), 0);
}

TEST_F(LiveEventsTest, ASingleEventAnswerForAnEventNoLongerListedIsNotWritten) {
    Open();
    // The handler is taken while the event is still listed; its fetcher then asks for an event
    // that the next line removes.
    app::IDataFetcherWithError& fetcher = Service().GetEventHandler("winter-rush").GetEventDataFetcher();
    // winter-rush is the last of the eight events in the server's order, so this removes just that
    // one and leaves seven.
    Events().events.pop_back();
    bool succeeded = false;
    fetcher.FetchSucceeded.Subscribe([&] { succeeded = true; });
    fetcher.Fetch();
    Game().Seconds(1);
    // The fetch counts as a success all the same: there is simply no place in the list to write
    // the answer to, and it must not be added at the end.
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(Events().GetEventIndex("winter-rush"), -1);
    EXPECT_EQ(Events().events.size(), 7U);

    // A reload of one event expects one event back. Two are answered with the code
    // "KVXC-LVEVT-002", and neither "a" nor "b" may get into the list.
    Game().Server().Script(
        FetchEventsRoute,
        backend::Reply::Answer(JsonValue::Parse(R"({"events": {"events": [{"id": "a"}, {"id": "b"}]}})")));
    app::IDataFetcherWithError& other = Service().GetEventHandler("marksman-week").GetEventDataFetcher();
    other.Fetch();
    Game().Seconds(1);
    EXPECT_EQ(other.GetError(), "KVXC-LVEVT-002");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"marksman-week", "halloween-night", "christmas-eve", "head-hunters",
                                               "zivaz-aru-cup", "squad-showdown", "salt-marsh"}));
}

TEST_F(LiveEventsTest, TheEndOfASeenEventIsReportedOncePerDevice) {
    Open();
    // winter-rush is already over when the first list comes. Its end is still not reported,
    // because that needs the mark set below.
    EXPECT_TRUE(analytics::LoggedEvents(EndEvent).empty()) << "never seen on the hub";
    Service().GetEventHandler("winter-rush").MarkEventAsSeenOnHub();
    // The report is made when a list arrives, so marking the event is followed by another fetch.
    Service().Refetch();
    Game().Seconds(1);
    ASSERT_EQ(analytics::LoggedEvents(EndEvent).size(), 1U);
    // Saved devices hold the marks under these keys.
    EXPECT_EQ(Preferences::GetInt("LiveEvents::SeenEventOnHub::winter-rush", 0), 1);
    EXPECT_EQ(Preferences::GetInt("LiveEvents::ReportedEndEventOnHub::winter-rush", 0), 1);
    Service().Refetch();
    Game().Seconds(1);
    // The mark of the reported end is saved on the device. Neither the fetch above nor this new
    // start may log the end again, so the count stays at 1.
    Relaunch();
    Connect();
    Game().Seconds(1);
    EXPECT_EQ(analytics::LoggedEvents(EndEvent).size(), 1U);
}

/// The last logged event of that name: its parameters, and its headers (the user properties set by then).
JsonValue LastLogged(std::string_view name, std::string_view part = "parameters") {
    const std::vector<JsonValue> logged = analytics::LoggedEvents(name);
    // Without such an event this gives a null value, so a check on a field fails there and does
    // not read past the end of an empty list.
    return logged.empty() ? JsonValue() : logged.back()[part];
}

TEST_F(LiveEventsTest, TheAnalyticsNameTheEventByTypeAndStartAndCountItsMilestonesGapAndSquad) {
    Open();
    // 2023-10-27 00:00 UTC to 2023-11-03.
    LiveEvent event = FromJsonText<LiveEvent>(R"({"id": "night-1", "type": "halloween", "startDate": 1698364800,
        "endDate": 1698969600, "progress": 250, "tier": 2, "analyticsData": {"cohort": "b", "blank": ""},
        "milestones": {"hasMilestones": true,
                       "milestones": [{"pointsToReach": 100}, {"pointsToReach": 200}, {"pointsToReach": 300}]},
        "leaderboard": {"hasLeaderboard": true, "playerPosition": 7, "entries": [{"score": 1000}, {"score": 900}]}})");
    LiveEventsAnalytics::LogEventEnd(event, &event.analyticsData);
    JsonValue end = LastLogged(EndEvent);
    // The parameter is itself JSON written as text, so it is parsed once more before its fields
    // can be read.
    const JsonValue identity = JsonValue::Parse(end["event"].AsString());
    EXPECT_EQ(identity["name"].AsString(), "halloween_20231027");
    EXPECT_EQ(identity["start_date"].AsString(), "2023-10-27");
    EXPECT_EQ(identity["end_date"].AsString(), "2023-11-03");
    // With 250 points the milestones at 100 and 200 are behind the player, and the number is that
    // of the next one, the third.
    EXPECT_EQ(end["milestone_number"].AsString(), "3");
    // The leader has 1000 points and the player 250, and 1000 - 250 = 750.
    EXPECT_EQ(end["total_points_delta"].AsString(), "750") << "the gap to the leader";
    EXPECT_EQ(end["player_position"].AsString(), "7");
    EXPECT_EQ(end["info"].AsString(), R"({"cohort":"b"})") << "an empty value stays out";

    const struct {
        std::int64_t progress;
        const char* milestone;
    } milestones[] = {{50, "1"}, {250, "3"}, {400, "3"}};
    // Below the first milestone the number is 1. At 400 points all three are reached, and it stays
    // at 3 instead of counting on to a fourth.
    for (const auto& c : milestones) {
        event.progress = c.progress;
        LiveEventsAnalytics::LogEventEnd(event, nullptr);
        EXPECT_EQ(LastLogged(EndEvent)["milestone_number"].AsString(), c.milestone) << c.progress;
    }

    // A squad event's result: the contributors, the player's points, place and gap to the first; the place is kept on
    // the event's own table.
    {
        const std::string me = App::MetagamePlayerHolder().Player().publicId;
        LiveEvent squad = event;
        squad.contributionMode = "Squad";
        squad.squadContribution = FromJsonText<ContributionInfo>(
            R"({"contributors": [{"position": 1, "publicId": "lead-1", "score": 900},
                                 {"position": 2, "publicId": ")" +
            me + R"(", "score": 300}, {"position": 3, "publicId": "third-3", "score": 10}]})");
        LiveEventsAnalytics::LogEventEnd(squad, nullptr);
        const JsonValue clan = JsonValue::Parse(LastLogged(EndEvent)["clan"].AsString());
        // Accepts a value sent as text or as a number, so the checks below are about the values
        // and not about how they are written.
        const auto text = [&](const char* key) {
            return clan[key].IsString() ? clan[key].AsString() : clan[key].Dump();
        };
        EXPECT_EQ(text("contributors_number"), "3");
        EXPECT_EQ(text("contribution_points"), "300");
        // The first contributor has 900 points and the player 300: the gap is 600.
        EXPECT_EQ(text("contribution_points_delta"), "600");
        EXPECT_EQ(text("contribution_position"), "2");
        // With the table empty the place can no longer be looked up. The 2 below must have been
        // kept when the end was logged.
        squad.squadContribution->contributors->clear();
        EXPECT_EQ(squad.squadContribution->GetPlayerPosition(), 2) << "looked up once, by the event's end";
    }

    // The squad flag, from the contribution mode read without regard to case.
    const struct {
        const char* mode;
        const char* squad;
    } modes[] = {{"SQUAD", "1"}, {"Squad", "1"}, {"", "0"}, {"individual", "0"}, {"squads", "0"}};
    for (const auto& c : modes) {
        event.contributionMode = c.mode;
        LiveEventsAnalytics::LogWinStreakLostPopup(event, true, 40);
        const JsonValue shown = LastLogged("LiveEventsShowWinStreakPopup");
        EXPECT_EQ(shown["squadEvent"].AsString(), c.squad) << c.mode;
        EXPECT_EQ(shown["eventName"].AsString(), "halloween_20231027");
        EXPECT_EQ(shown["costToKeepStreak"].AsString(), "40");
    }
    // Back to an individual event, so that the squad cases do not affect the logs that follow.
    event.contributionMode.clear();

    // Extra data never overwrites the event's own parameters.
    const LiveEventsAnalytics::AnalyticsData extra{{"eventId", JsonValue("someone-else")}, {"cohort", JsonValue("b")}};
    LiveEventsAnalytics::LogEndMission(
        event, {.pointsScored = 30, .totalPoints = 280, .winStreakLevel = 2, .missionSuccess = true, .missionCount = 5},
        &extra);
    const JsonValue mission = LastLogged("LiveEventsEndMission");
    EXPECT_EQ(mission["eventId"].AsString(), "night-1");
    EXPECT_EQ(mission["cohort"].AsString(), "b");
    EXPECT_EQ(mission["totalPoints"].AsString(), "280");
    EXPECT_EQ(mission["missionCount"].AsString(), "5");

    // A claim's event carries the id of the transaction that the same call logged.
    economy::ClaimableReceipt receipt;
    receipt.gems = 5;
    LiveEventsAnalytics::LogClaimMilestoneReward(event, 2, receipt, &extra);
    const JsonValue claim = LastLogged("LiveEventsClaimMilestoneReward");
    const JsonValue transaction = LastLogged("catalog.games.karvex.EconomyTransaction");
    // The number passed to the call is 2, and the tier in the event's JSON is 2 as well; the tier
    // is what the next check reads.
    EXPECT_EQ(claim["milestoneNumber"].AsString(), "2");
    EXPECT_EQ(claim["leaderboardTier"].AsString(), "2");
    EXPECT_EQ(claim["eventId"].AsString(), "night-1");
    EXPECT_FALSE(claim["economy_transaction_id"].AsString().empty());
    // One id links the two logged events, so the claim can be matched to the transaction that paid
    // it out.
    EXPECT_EQ(claim["economy_transaction_id"].AsString(), transaction["economy_transaction_id"].AsString());
    EXPECT_EQ(transaction["feature_name"].AsString(), "Event.halloween.Milestone");
    EXPECT_EQ(transaction["feature_action"].AsString(), "CollectedEventReward");
    EXPECT_EQ(transaction["transaction_source"].AsString(), "Event.halloween");

    LiveEventsAnalytics::LogBoughtKeepWinStreak(event, 40);
    const JsonValue bought = LastLogged("catalog.games.karvex.EconomyTransaction");
    EXPECT_EQ(LastLogged("LiveEventsBoughtKeepWinStreak")["economy_transaction_id"].AsString(),
              bought["economy_transaction_id"].AsString());
    // Each call that logs a transaction has an id of its own, or a purchase could not be told from
    // the claim before it.
    EXPECT_NE(bought["economy_transaction_id"].AsString(), transaction["economy_transaction_id"].AsString());
    EXPECT_EQ(bought["transaction_cost_type"].AsString(), "PayToKeepWinStreak");

    // Points scored: the player's weapon and gear first, as user properties.
    analytics::Analytics::ToolsAnalytics().SetUserProperties({{"equipped_weapon.damage", -1}});
    LiveEventsAnalytics::LogPointsScored(event, {.PointsScored = 30, .MissionSuccess = true});
    const JsonValue headers = LastLogged("catalog.games.karvex.LiveEventPointsScored", "headers");
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    ASSERT_TRUE(weapon);
    EXPECT_EQ(headers["equipped_weapon.name"].AsString(), weapon->Name());
    ASSERT_TRUE(headers.Contains("equipped_weapon.damage"));
    // Header values are text, so the damage is turned back into a number and compared as a float.
    EXPECT_FLOAT_EQ(std::stof(headers["equipped_weapon.damage"].AsString()), weapon->UpgradedParams().Damage());
    EXPECT_EQ(LastLogged("catalog.games.karvex.LiveEventPointsScored")["mission_success"].AsString(), "WIN");
}

TEST_F(LiveEventsTest, TheEventsDataIsSentInItsOwnOrderInBothCatalogueEvents) {
    Open();
    // The keys run backwards through the alphabet, so a container that sorts them would give
    // another order. One of the ten, "xray", is empty and drops out of the expected text.
    LiveEvent event = FromJsonText<LiveEvent>(R"({"id": "night-2", "type": "halloween", "startDate": 1698364800,
        "endDate": 1698969600, "progress": 10, "analyticsData": {"zulu": "1", "yankee": 2, "xray": "", "whiskey": "w",
        "victor": true, "uniform": "u", "tango": "t", "sierra": "s", "romeo": "r", "quebec": "q"}})");
    // Numbers and booleans become text as well: 2 is sent as "2" and true as "true".
    const std::string expected =
        R"({"zulu":"1","yankee":"2","whiskey":"w","victor":"true","uniform":"u","tango":"t","sierra":"s","romeo":"r",)"
        R"("quebec":"q"})";
    LiveEventsAnalytics::LogEventEnd(event, &event.analyticsData);
    EXPECT_EQ(LastLogged(EndEvent)["info"].AsString(), expected);
    // Unlike the end of an event, this call is not handed the data; it has to take it from the
    // event itself.
    LiveEventsAnalytics::LogPointsScored(event, {.PointsScored = 5, .MissionSuccess = false});
    const JsonValue scored = LastLogged("catalog.games.karvex.LiveEventPointsScored");
    EXPECT_EQ(scored["info"].AsString(), expected);
    EXPECT_EQ(scored["mission_success"].AsString(), "LOSE");
}

// The server reads the level from its id, the city in two digits and the level in three, and a run without shots
// from a null list.
TEST(SinglePlayerGameplayData, NamesTheLevelByCityTypeAndNumberAndSendsARunWithoutShotsAsNull) {
    const struct {
        int city;
        const char* type;
        int level;
        const char* id;
    } levels[] = {{3, "Daily", 7, "City03Daily007"},
                  {12, "Repetition", 105, "City12Repetition105"},
                  {1, "Progress", 1000, "City01Progress1000"}};
    // The function takes the level before the type, unlike the table. The widths are minimums: 7
    // becomes 007, while 1000 keeps its four digits.
    for (const auto& each : levels)
        EXPECT_EQ(SinglePlayerGameplayData::FormatLevelID(each.city, each.level, each.type), each.id);

    const JsonValue none = JsonValue::Parse(ToJsonText(SinglePlayerGameplayData{.levelID = "City03Daily007"}));
    // The key has to be there with a null value. Leaving it out or sending an empty list would not
    // be the same to the server.
    ASSERT_TRUE(none.Contains("shots"));
    EXPECT_TRUE(none["shots"].IsNull());
    EXPECT_EQ(none["timeElapsedInSeconds"].AsInt(), 0);
    EXPECT_FALSE(none["finished"].AsBool());
    SinglePlayerGameplayData shot{.levelID = "City03Daily007"};
    shot.shots = std::vector<SinglePlayerGameplayData::Shot>{
        {.weaponId = "Goshawk", .hits = {{.isTarget = true, .isHeadshot = true, .isKillShot = true}}}};
    const JsonValue one = JsonValue::Parse(ToJsonText(shot));
    ASSERT_EQ(one["shots"].Size(), 1U);
    EXPECT_EQ(one["shots"].At(0)["weaponId"].AsString(), "Goshawk");
    EXPECT_TRUE(one["shots"].At(0)["hits"].At(0)["isHeadshot"].AsBool());
    // A flag that the test did not set is sent as false and not left out.
    EXPECT_FALSE(one["shots"].At(0)["hits"].At(0)["isScenery"].AsBool());
}

TEST_F(LiveEventsTest, CampaignMissionsAreBufferedOfflineAndSentWithTheNextOnlineReport) {
    Open();
    Game().Server().SetReachable(false);
    // The client needs a moment to notice the loss. A mission reported before that would be sent
    // and not buffered.
    ASSERT_TRUE(Game().RunUntil([] { return !App::MetagameStatus().IsConnected(); }, 5));
    // 36 missions: the buffer keeps the last 35.
    for (int i = 0; i < 36; ++i) {
        SinglePlayerGameplayData mission = WonMission();
        // Numbers the missions 1 to 36, so that the ids show which of them were dropped.
        mission.levelID = SinglePlayerGameplayData::FormatLevelID(1, i + 1, "Progress");
        Service().ClientGameplayDataReporter().ReportSinglePlayerGameplayData(mission);
    }
    EXPECT_TRUE(Game().Server().Requests("reportSinglePlayerGameplayData").empty());
    // The missions must outlive the run, so the game is started again while they are unsent, and
    // the saved buffer is looked for afterwards.
    Relaunch();
    EXPECT_TRUE(Preferences::HasKey("OfflineMetric::SinglePlayer::Batch"));
    Game().Server().SetReachable(true);
    Connect();
    // Being connected brings the sending reporter back. Until then a mission would go into the
    // buffer like the others.
    ASSERT_TRUE(Game().RunUntil(
        [&] { return dynamic_cast<ClientGameplayDataReporter*>(&Service().ClientGameplayDataReporter()) != nullptr; },
        5));
    // Clears the log so that the request counted below can be none but that of the new report.
    Game().Server().ForgetRequests();
    Service().ClientGameplayDataReporter().ReportSinglePlayerGameplayData(WonMission());
    Game().Seconds(0.5);
    const auto sent = Game().Server().Requests("reportSinglePlayerGameplayData");
    ASSERT_EQ(sent.size(), 1U);
    // The oldest dropped once more for the new one: the 34 newest of the buffer, then the new mission.
    const std::vector<JsonValue> batch = sent[0].body["gameplayData"].Items();
    ASSERT_EQ(batch.size(), 35U);
    // The buffer held missions 002 to 036, which is 35. The new one pushes out 002, so the batch
    // runs from 003 at index 0 to 036 at index 33.
    EXPECT_EQ(batch[0]["levelID"].AsString(), "City01Progress003");
    EXPECT_EQ(batch[33]["levelID"].AsString(), "City01Progress036");
    EXPECT_EQ(batch[34]["levelID"].AsString(), WonMission().levelID);
    // Once the batch has been sent the saved copy goes, or the same missions would be sent and
    // scored again with the next report.
    EXPECT_FALSE(Preferences::HasKey("OfflineMetric::SinglePlayer::Batch"));
}

}  // namespace
}  // namespace karvex::liveevents
