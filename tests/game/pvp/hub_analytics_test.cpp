/*
 * Drives the PvP hub through taps in a booted game and then reads back the analytics events it
 * logged. The fixture filters the log down to the hub's own events, so a whole visit can be
 * compared as an exact sequence of names. The values inside the events are then held against the
 * game's own state, such as the gear rating and the amounts of the claimed reward. The last test
 * opens no hub and calls the analytics object directly, which lets it try feature types that have
 * no name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/json.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/menus_screen.h"
#include "game/pvp/analytics/pvp_revamp_analytics.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/screens/pvp_arena_screen.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "support/framework/logged_events.h"
#include "support/game/pvp_hub_test.h"

namespace karvex::pvp {
namespace {

constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

class HubAnalytics : public PvpHubTest {
protected:
    /// The hub's events sent so far, in order.
    static std::vector<JsonValue> HubEvents() {
        std::vector<JsonValue> events = analytics::LoggedEvents();
        // The prefix test is case sensitive: PvPScreenShow passes it, while PvpScreenLoaded has a
        // small third letter and has to be let through by its full name.
        std::erase_if(events, [](const JsonValue& event) {
            const std::string id = event["event"].AsString();
            return id.rfind("PvP", 0) != 0 && id != "PvpScreenLoaded";
        });
        return events;
    }
};

TEST_F(HubAnalytics, AVisitIsReportedUnderOneInteractionWithTheLoadoutFromItsShowingToItsExit) {
    Boot(ArenaOpen);
    SetTrophies(250);
    // The log may already hold hub events by now, so this count marks where the visit begins and
    // everything ahead of it is cut off later.
    const std::size_t before = HubEvents().size();
    OpenHubAfresh();
    Game().ExpectShown("league-1", 10);
    Game().Tap("league-1");
    Game().Wait("CollectRewardsPopup", 10);
    Game().Seconds(1);
    // The coins, then the PvP coins.
    for (int page = 0; page < 3 && Game().Find("CollectRewardsPopup"); ++page) {
        // The popup is looked up again before each tap, as it may close after fewer than three.
        // The cap ends the loop if it stays open, and ExpectGone below then has the last word.
        Game().Tap("GetIt");
        Game().Seconds(1.5);
    }
    Game().ExpectGone("CollectRewardsPopup", 10);
    Game().Tap("PvpView/Body/BattleArea/Gears");
    Game().Seconds(1);
    ASSERT_EQ(CurrentTab(), PvpViewOption::Gears);
    // The exit event comes from leaving the hub, so this move and the wait after it must precede
    // the reading of the events.
    GotoMenus(menus::MenusScreen::Home);
    Game().Seconds(1);

    std::vector<JsonValue> events = HubEvents();
    // From here on index 0 is the first event of the visit. The fixed indexes used below also rely
    // on the name list asserted next, which is why that check ends the test when it fails.
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(before));
    std::vector<std::string> ids;
    for (const JsonValue& event : events) ids.push_back(event["event"].AsString());
    // The first tab's activation at the opening is a change too, from the tab the hub starts on to the one it shows.
    const std::vector<std::string> expected = {"PvPScreenShow",           "PvpScreenLoaded", "PvPTabChange",
                                               "PvPCollectRewardRequest", "PvPTabChange",    "PvPScreenExit"};
    ASSERT_EQ(ids, expected);

    // One interaction, the one the server was told of.
    const std::string interaction = events.front()["parameters"]["interactionId"].AsString();
    EXPECT_FALSE(interaction.empty());
    for (const JsonValue& event : events)
        EXPECT_EQ(event["parameters"]["interactionId"].AsString(), interaction) << event.Dump();
    const auto visits = Game().Server().Requests("startInteraction");
    ASSERT_FALSE(visits.empty());
    EXPECT_EQ(visits.back().body["interactionId"].AsString(), interaction);

    // Every event but the loaded one carries the loadout: no boost applied here.
    const std::string bare = JsonValue::Object({{"Decal", "{}"}, {"Pattern", "{}"}}).Dump();
    for (const JsonValue& event : events) {
        const JsonValue& parameters = event["parameters"];
        if (event["event"].AsString() == "PvpScreenLoaded") {
            EXPECT_FALSE(parameters.Contains("DefensePoints"));
            EXPECT_FALSE(parameters.Contains("Equipment"));
            continue;
        }
        // Parameters are texts.
        EXPECT_EQ(parameters["DefensePoints"].AsString(), std::to_string(App::GearManager().GearRating()))
            << event.Dump();
        EXPECT_EQ(parameters["Equipment"].AsString(), bare) << event.Dump();
    }
    // Indexes follow the list of expected names: 0 is the show, 2 and 4 are the tab changes, 3 is
    // the reward request and 5 the exit.
    EXPECT_EQ(events[0]["parameters"]["Tab"].AsString(), "ArenaStatus");
    const auto& progress = Service().GetLeagueProgressDataFetcher().LeagueProgress();
    ASSERT_TRUE(progress);
    const LeagueReward* reward = progress->GetLeagueReward("league-1");
    ASSERT_TRUE(reward);
    EXPECT_EQ(events[2]["parameters"]["TabFrom"].AsString(), "ArenaStatus");
    EXPECT_EQ(events[2]["parameters"]["TabTo"].AsString(), "ArenaStatus");
    // The three amounts travel as one JSON text, so it is parsed before they are compared with the
    // same reward taken from the fetcher.
    const JsonValue value = JsonValue::Parse(events[3]["parameters"]["Value"].AsString());
    EXPECT_EQ(value["Soft"].AsInt64(), reward->Reward.gold);
    EXPECT_EQ(value["Hard"].AsInt(), reward->Reward.gems);
    EXPECT_EQ(value["Pvp"].AsInt(), reward->Reward.tokens);
    EXPECT_EQ(events[4]["parameters"]["TabFrom"].AsString(), "ArenaStatus");
    EXPECT_EQ(events[4]["parameters"]["TabTo"].AsString(), "Gears");
    EXPECT_EQ(events[5]["parameters"]["Tab"].AsString(), "Gears");

    // The next visit is another interaction.
    GotoMenusOnTheHub();
    // Filled by the polling lambda, so after the wait it still holds the list that met the
    // condition.
    std::vector<JsonValue> later;
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            later = HubEvents();
            return later.size() > before + events.size();
        },
        30));
    // The first visit's events end just before this index. With 2 events ahead of that visit and 6
    // in it, the new one starts at index 8.
    const JsonValue& show = later[before + events.size()];
    EXPECT_EQ(show["event"].AsString(), "PvPScreenShow");
    EXPECT_NE(show["parameters"]["interactionId"].AsString(), interaction);
}

TEST_F(HubAnalytics, ClaimingAFeatureUnlockReportsTheFeaturesNameAndAnAppliedBoostTravelsAsItsOwnJsonText) {
    Boot(ArenaOpen);
    SetTrophies(650);
    gear::GearManager& gears = App::GearManager();
    ASSERT_FALSE(gears.AllPatterns().empty());
    // Equipped before the hub opens, so the pattern is part of the loadout by the time the claim
    // is reported.
    gears.EquipPattern(gears.AllPatterns().front());
    OpenHubAfresh();
    Game().ExpectShown("feature-weekly", 10);
    Game().Tap("feature-weekly");
    Game().Wait("CollectRewardsPopup", 10);

    const std::vector<JsonValue> requests = analytics::LoggedEvents("PvPCollectFeatureRequest");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["parameters"]["Value"].AsString(), "WeeklyCompetition");
    // Two rounds of parsing are needed: Equipment is text that holds an object, and its Pattern
    // member is again text that holds one. The decal was left alone and stays {}.
    const JsonValue equipment = JsonValue::Parse(requests[0]["parameters"]["Equipment"].AsString());
    EXPECT_EQ(equipment["Decal"].AsString(), "{}");
    const JsonValue pattern = JsonValue::Parse(equipment["Pattern"].AsString());
    EXPECT_EQ(pattern["id"].AsString(), gears.CurrentAppliedPattern()->UniqueId());
}

TEST_F(HubAnalytics, AFeatureRequestNamesEachKnownTypeAndGivesAnUnknownOneAsItsNumber) {
    CreateApp({.offline = true});
    // The view state is built on this provider, and the analytics on the view state, so the three
    // are declared in that order.
    PvpViewOptionProvider provider(PvpViewOption::ArenaStatus);
    PvpViewState viewState(provider);
    PvpRevampAnalytics pvpAnalytics(viewState);
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Squad"}, {1, "WeeklyCompetition"}, {2, "ArenaChallenge"}, {3, "3"}, {40, "40"}, {-1, "-1"}};
    for (const auto& [type, name] : cases) {
        SCOPED_TRACE(type);
        UnlockableFeature feature;
        // The cast lets through numbers that have no name, such as 40 or -1, which must come out
        // as their digits.
        feature.Feature = static_cast<UnlockableFeature::FeatureType>(type);
        pvpAnalytics.LogPvpCollectFeatureRequest(feature);
        // Requests pile up in the log over the loop, so the last one is the one that belongs to
        // this case.
        const std::vector<JsonValue> requests = analytics::LoggedEvents("PvPCollectFeatureRequest");
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back()["parameters"]["Value"].AsString(), name);
    }
}

}  // namespace
}  // namespace karvex::pvp
