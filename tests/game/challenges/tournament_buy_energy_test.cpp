/*
 * Drives the tournament's energy popup through the running game and checks its title, its rewarded
 * video and the moments at which it closes. The fixture's helper boots a game with a two-second
 * local ad, walks to a tournament mission and starts it short of skulls, which brings the popup
 * up. The tests then tap its buttons or change the energy through the manager, and compare what is
 * on screen with the profile and with a counter kept by the test server. Results that take time to
 * arrive are polled with RunUntil instead of being read once.
 */
#include "game/challenges/tournament/tournament_buy_energy.h"
#include "backend/backend.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/label.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "support/game/menus_test.h"

namespace karvex::challenges {
namespace {

using menus::MenusScreen;

// Serves both as the object name to look for and as the first part of button paths such as
// "TournamentBuyEnergy/Watch".
constexpr const char* PopupName = "TournamentBuyEnergy";

/// The tournament's energy popup, opened by starting a mission without enough skulls.
class TournamentBuyEnergyPopup : public menus::MenusTest {
protected:
    static TournamentManager& Manager() { return App::TournamentManager(); }

    // Returns void because ASSERT_TRUE leaves the function with a plain return. The skulls passed
    // must be too few to start the mission, or the wait for the popup finds nothing.
    void OpenWithSkulls(int skulls) {
        // The ad length set here is what the waits in the video tests are measured against.
        Boot({.primaryMissions = 5},
             {.prepare = [] { Settings::Override("ads", R"({"localNetwork": true, "seconds": 2})"); }});
        menus::SkipMenuTutorials();
        ASSERT_TRUE(Game().RunUntil([] { return TournamentConfig::Get().Enabled; }, 20));
        ASSERT_TRUE(Game().RunUntil([] { return App::RewardedVideoLimiter().CanWatch(); }));
        Manager().SetHasShowedTutorial(true);
        Open(MenusScreen::Missions);
        Game().Tap("ZivazAruPin/Pin");
        Game().Wait("Mission/Start");
        Settle();
        // Set after the walk to the mission and right before the tap that depends on it, so the
        // start is refused for lack of skulls.
        Manager().SetEnergy(skulls);
        Game().Tap("Mission/Start");
        Game().Wait(PopupName);
        Settle();
    }

    // Reads the first player of the server's world, so one must exist by the time this is called.
    int ServerWatches() {
        int count = 0;
        Game().Server().WithWorld([&](backend::World& world) {
            count = world.players.begin()
                        ->second.features["ads"]["byAction"]["watchedDiamondGiftOnZivazAruEnergyPopup"]
                        .AsInt();
        });
        return count;
    }
};

// The window titles its refill popup by the skulls left whenever the menus change screen, before it is opened.
TEST_F(TournamentBuyEnergyPopup, TheWindowTitlesItByTheSkullsLeftAtEachChangeOfScreen) {
    // Boots by itself and never taps Mission/Start, because the popup has to be examined while
    // still unopened.
    Boot({.primaryMissions = 5});
    menus::SkipMenuTutorials();
    ASSERT_TRUE(Game().RunUntil([] { return TournamentConfig::Get().Enabled; }, 20));
    Manager().SetHasShowedTutorial(true);
    Open(MenusScreen::Missions);
    Game().Tap("ZivazAruPin/Pin");
    Game().Wait("Mission/Start");
    Settle();
    // A missing header or title gives "(none)", so the comparison fails with a readable text
    // instead of dereferencing null.
    const auto title = [] {
        const Ref<Transform> header = Popup<TournamentBuyEnergy>()->GetTransform().FindDescendant("Header");
        const Ref<Transform> label = header ? header->Find("Title") : nullptr;
        return label ? label->GetSceneObject().GetComponent<Label>()->Text() : std::string("(none)");
    };
    // The energy changes before the screen does, since the title is taken at the change: 0 skulls,
    // then 3 skulls before going back.
    Manager().SetEnergy(0);
    Open(MenusScreen::Arsenal);
    EXPECT_EQ(title(), "Out of skulls");
    Manager().SetEnergy(3);
    Back();
    EXPECT_EQ(title(), "Get skulls");
}

TEST_F(TournamentBuyEnergyPopup, AWatchedVideoPaysOneDiamondAndThanksThePlayer) {
    OpenWithSkulls(0);
    EXPECT_TRUE(Game().ShowsText("Out of skulls"));
    EXPECT_TRUE(Game().ShowsText("+10")) << "one stored diamond, shown times ten";
    EXPECT_FALSE(Game().ShowsText("Out of energy")) << "not the campaign's popup";
    Game().Screenshot("/tmp/tournament_buy_energy.png");
    const int diamonds = App::User().HardCurrency();

    Game().Tap(std::string(PopupName) + "/Watch");
    Game().Wait("Countdown");
    // Outlasts the two-second ad, so the tap on Close ends a finished video rather than cancelling
    // it.
    Game().Seconds(2.2);
    Game().Tap("Close");
    Game().Seconds(0.5);
    EXPECT_EQ(App::User().HardCurrency(), diamonds + 1);
    EXPECT_EQ(Manager().Energy(), 0) << "the video pays a diamond, not skulls";
    ASSERT_TRUE(Game().RunUntil([&] { return ServerWatches() == 1; }));
    Game().Wait("GiftConfirmationPopup/Buttons/Collect");
    EXPECT_TRUE(Game().ShowsText("Thanks for watching"));
    Game().Screenshot("/tmp/tournament_buy_energy_thanks.png");
    EXPECT_FALSE(Game().Find(PopupName)) << "the popup closed";
    // The top bar counts up to the same display value as the thanks: stored diamonds times ten.
    const std::string shown = std::to_string(App::UiHardCurrencyMultiplier().GetDisplayValue(diamonds + 1));
    // The value counts up over time, so it is polled for up to six seconds. Keeping just the
    // digits makes a text such as "1,230" compare as "1230".
    EXPECT_TRUE(Game().RunUntil(
        [&] {
            const Ref<SceneObject> value = Game().Find("Currencies/Hard/Value");
            const Ref<Label> label = value ? value->GetComponent<Label>() : nullptr;
            if (!label) return false;
            std::string digits;
            for (const char c : label->Text()) {
                if (c >= '0' && c <= '9') digits += c;
            }
            return digits == shown;
        },
        6))
        << "the top bar ends on " << shown;
    Game().Screenshot("/tmp/tournament_buy_energy_topbar.png");
}

TEST_F(TournamentBuyEnergyPopup, ACancelledVideoGrantsNothingAndThanksForNothing) {
    OpenWithSkulls(0);
    const int diamonds = App::User().HardCurrency();
    Game().Tap(std::string(PopupName) + "/Watch");
    Game().Wait("Countdown");
    // Tapped as soon as the countdown shows, short of the ad's two seconds, which makes this a
    // cancelled video.
    Game().Tap("Close");
    Game().Seconds(0.5);
    // Gives a confirmation time to appear, so that its absence below means something.
    Settle();
    EXPECT_EQ(App::User().HardCurrency(), diamonds);
    EXPECT_FALSE(Game().Find("GiftConfirmationPopup/Buttons/Collect"))
        << "no confirmation of a video that paid nothing";
    EXPECT_FALSE(Game().ShowsText("Thanks for watching"));
    EXPECT_FALSE(Game().Find(PopupName)) << "the popup still closes";
    EXPECT_EQ(ServerWatches(), 0);
}

// The popup closes after each video, so its card is set when it shows and after each video, not every frame: a video
// that stops being ready while it is up leaves the button as it was.
TEST_F(TournamentBuyEnergyPopup, ItsVideoCardIsSetWhenItShowsNotEveryFrame) {
    OpenWithSkulls(0);
    const std::string watch = std::string(PopupName) + "/Watch";
    ASSERT_TRUE(Game().Find(watch));
    // Takes the video's readiness away. A card refreshed on each frame would swap Watch for
    // WatchOff within the ten frames that follow.
    Settings::Override("ads", R"({"localNetwork": false})");
    Game().Frames(10);
    EXPECT_TRUE(Game().Find(watch)) << "the button followed the video's readiness";
    EXPECT_FALSE(Game().Find(std::string(PopupName) + "/WatchOff"));
}

TEST_F(TournamentBuyEnergyPopup, ItClosesOnceTheSkullsRiseToFull) {
    OpenWithSkulls(0);
    // One short of the maximum of five, so a rise alone must not close the popup.
    Manager().SetEnergy(4);
    Settle();
    ASSERT_TRUE(Game().Find(PopupName)) << "rising short of full";
    Manager().SetEnergy(Manager().MaxEnergy());
    Settle();
    EXPECT_FALSE(Game().Find(PopupName)) << "four to five";

    // The second opening covers a jump from 0 to 5 in one step, with no value in between for the
    // popup to notice.
    Manager().SetEnergy(0);
    Game().Tap("Mission/Start");
    Game().Wait(PopupName);
    Manager().SetEnergy(Manager().MaxEnergy());
    Settle();
    EXPECT_FALSE(Game().Find(PopupName)) << "a refill from nothing to full";
}

}  // namespace
}  // namespace karvex::challenges
