#include "base/fields.h"
#include "engine/scene/time.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/subscriptions/popup/time_gate_display.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::subscriptions {
namespace {

using menus::MenusScreen;

/// A player past the fifth mission whom the map has told everything, the starter pack included.
class StarterPackPin : public menus::MenusTest {
protected:
    void BootToMissions() {
        Boot({.primaryMissions = 8, .specOpsMissions = 1});
        PrepareMap();
        GotoMenus(MenusScreen::Missions);
        CloseDialogs();
    }

    /// The map's other notices, which may come first.
    void CloseDialogs() {
        for (int step = 0; step < 6; ++step) {
            Game().Seconds(0.5);
            if (Game().Find("DialogPopup/Buttons/Ok")) Game().Tap("DialogPopup/Buttons/Ok");
        }
    }

    static void PrepareMap() {
        profile::Profile& user = App::User();
        user.SetMultiKillNotify(true);
        user.SetDailyNotify(true);
        user.SetSpecOpsNotify(true);
        user.SetStarterPackNotify(true);
        user.Regions()[0].RepetitionLevels()[0].Win();
    }
};

TEST_F(StarterPackPin, ShowsWithItsCountdownWhileTheGateIsOpenAndLeadsToThePacks) {
    BootToMissions();
    Game().Wait("StarterPackPin");
    // The gate runs three days from the account's creation.
    Game().ExpectText("2d 23h");
    Game().ExpectText("Starter Pack");
    Game().Screenshot("/tmp/subs2shots/starter_pack_pin.png");
    Tap("StarterPackPin");
    Settle();
    EXPECT_EQ(Shell().CurrentScreenType(), MenusScreen::PacksStore);
    // The store's visit names the pin that opened it.
    const std::vector<JsonValue> visits = analytics::LoggedEvents("NewPackStoreInteractionStarted");
    ASSERT_FALSE(visits.empty());
    EXPECT_EQ(visits.back()["parameters"]["openedThrough"].AsString(), "MapStarterPackPin");

    // Four days on, the gate has closed and the pin stays away.
    Game().Clock().Advance(TimeSpan::FromDays(4).TotalSeconds());
    Relaunch();
    PrepareMap();
    GotoMenus(MenusScreen::Missions);
    CloseDialogs();
    Game().ExpectText("Daily Mission");
    EXPECT_FALSE(Game().Find("StarterPackPin"));
}

TEST_F(StarterPackPin, TheGateCountsPlayingTimeWhenToldTo) {
    BootToMissions();
    const Ref<TimeGateDisplay> gate = FindObjectOfType<TimeGateDisplay>(true);
    ASSERT_TRUE(gate);
    // Authored as content does: the gate closes 30 seconds of play from now.
    const auto author = [&gate](int seconds) {
        FieldContext context;
        Fields::Of(*gate).Read(
            JsonValue::Object(
                {{"_usePlayingTime", true},
                 {"_timeSpan",
                  JsonValue::Object(
                      {{"_days", 0}, {"_hours", 0}, {"_minutes", 0}, {"_seconds", seconds}, {"_milliseconds", 0}})}}),
            context);
        for (const FieldIssue& issue : context.issues) ADD_FAILURE() << issue.message;
    };
    author(static_cast<int>(App::User().TotalPlayingTime().TotalSeconds()) + 30);
    EXPECT_TRUE(gate->IsValid());
    Game().Seconds(31);
    EXPECT_FALSE(gate->IsValid());
    EXPECT_FALSE(Game().Find("StarterPackPin"));
    // A span of nothing is never open.
    author(0);
    EXPECT_FALSE(gate->IsValid());
}

}  // namespace
}  // namespace karvex::subscriptions
