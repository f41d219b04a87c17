/*
 * Plays a whole arena match in the booted game and checks what follows from the end-of-match
 * popup: leaving by the back key, the detour through the subscription perks, and the names and
 * reports on the scoreboard. Each test calls PlayToTheEnd, which starts the battle, waits for the
 * ended phase and stores the popup. From there the tests act through keys and taps and read the
 * popup's labels, the state of App and the screen that has come up. What must hold during the
 * match, such as the player's squad, has to be arranged before that call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/clans/service/clans_interactor.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/seasonal/headhunters/headhunters_summary.h"
#include "game/profile/profile.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/hub/endmatch/end_match_popup.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/screens/arena_screens.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

using ScreenState = ArenaEndMatchHUDPresenter::ScreenState;

/// A match against the stand-in's bot, played to its end: the end-of-match popup over it.
class EndMatchFlow : public GameTest {
protected:
    void SetUp() override { Boot(Veteran); }

    // A failed ASSERT leaves only this helper and not the test that called it. The popup is then
    // still null, which is why the callers check _popup right afterwards.
    void PlayToTheEnd() {
        Game().Show("pvp/ArenaTestEntry");
        Game().Tap("Battle");
        ASSERT_TRUE(Game().RunUntil([] { return bool(ArenaLevelController::ArenaInstance()); }, 30));
        ASSERT_TRUE(Game().RunUntil(
            [] { return ArenaLevelController::ArenaInstance()->MatchPhase() == ArenaLevelController::Phase::Ended; },
            150));
        // The ended phase comes before the popup can be used, so the wait is for its next button;
        // only then is the component looked up.
        Game().Wait("ArenaEndMatchHUDPopup/Scoreboard/Next", 30);
        _popup = Game().Find("ArenaEndMatchHUDPopup")->GetComponent<ArenaEndMatchHUDPopup>();
    }

    std::string Text(const std::string& path) const {
        return _popup->GetTransform().Find(path)->GetComponent<Label>()->Text();
    }
    // The state alone is not enough, since the scene may still be changing when it already says
    // Menus.
    static bool InMenus() { return App::State() == app::AppState::Menus && !App::IsChangingScene(); }

    Ref<ArenaEndMatchHUDPopup> _popup;
};

// The stand-in's head-hunters event counts every arena match, so its summary waits behind the reward page's exit.
TEST_F(EndMatchFlow, TheBackKeyShowsTheRewardsCompletesTheirRevealThenLeavesWithoutTheHeadHuntersSummary) {
    PlayToTheEnd();
    ASSERT_TRUE(_popup);
    Game().PressKey(Key::Escape);
    Game().Frames(2);
    EXPECT_TRUE(_popup->RewardView().GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(_popup->ScoreboardView().GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(_popup->RewardViewEffects().IsPlayingAnimation());
    // The exit leads on to the summary first.
    EXPECT_EQ(Text("Rewards/Buttons/Exit/Label"), "NEXT");

    Game().Seconds(0.5);
    // Escape means something different at each stage: the first press left the scoreboard, this
    // one cuts the running reveal short, and only the third leaves the match.
    Game().PressKey(Key::Escape);
    Game().Frames(2);
    EXPECT_FALSE(_popup->RewardViewEffects().IsPlayingAnimation());
    EXPECT_TRUE(_popup->GetTransform().Find("Rewards/Buttons/Exit")->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(InMenus());

    Game().PressKey(Key::Escape);
    // The summary could appear and vanish during the wait, so the condition looks for it on every
    // check and remembers a sighting. The popup is tested first because it may go away along with
    // the match scene.
    bool summaryShown = false;
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            summaryShown =
                summaryShown || (_popup && _popup->HeadHuntersSummaryView()->GetSceneObject().ActiveInHierarchy());
            return InMenus();
        },
        60));
    EXPECT_FALSE(summaryShown);
    // Reaching the menus must also have ended the level, not just covered it.
    EXPECT_FALSE(level::LevelController::Instance());
}

// The stand-in has the new subscription perks on: their screen comes in place of the popup, which waits for it.
TEST_F(EndMatchFlow, TheDoubledCoinsOpenTheSubscriptionPerksOverTheHiddenPopupWhichComesBackWhenTheyClose) {
    PlayToTheEnd();
    ASSERT_TRUE(_popup);
    Game().Tap("ArenaEndMatchHUDPopup/Scoreboard/Next");
    // The confirm button belongs to the last card to be revealed, so the tap has to wait for the
    // end of the animation.
    ASSERT_TRUE(Game().RunUntil([this] { return !_popup->RewardViewEffects().IsPlayingAnimation(); }, 15));
    // Currency and card text are noted before the detour, because closing the perks without
    // subscribing must neither pay out the doubled coins nor change the offer.
    const int tokens = App::User().PVPCurrency();
    const std::string shown = Text("Rewards/Cards/DoubleReward/Double/Main");
    Game().Tap("DoubleReward/Double/Confirm");
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("GET DEVEVAR IDAD"));
    // The popup's own switch is checked, so it has been turned off itself and is not merely inside
    // something hidden.
    EXPECT_FALSE(_popup->GetSceneObject().ActiveSelf());
    Game().Tap("TopBarView/Left/Back");
    Game().Seconds(1);
    EXPECT_FALSE(Game().ShowsText("GET DEVEVAR IDAD"));
    EXPECT_TRUE(_popup->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(App::User().PVPCurrency(), tokens);
    EXPECT_EQ(Text("Rewards/Cards/DoubleReward/Double/Main"), shown);
    EXPECT_FALSE(InMenus());
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/end_match_back_from_perks.png");
    // The popup goes on as before: the exit leads to the summary.
    Game().Tap("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit");
    Game().Wait("HeadHunters/Exit", 30);
}

TEST_F(EndMatchFlow, APlayerInASquadHasItsNameInOrangeAfterHisOnTheScoreboardAndHisOpponentWithoutOneHisBareName) {
    // The callback owns a share of the flag, so an answer that comes after this test has given up
    // still writes to live memory.
    auto created = std::make_shared<bool>(false);
    App::ClansInteractor().CreateClan(
        "Night Owls", "FR", clans::ClanEmblem::Emblem5, clans::ClanColor::Blue, "Owls", true, true,
        [created](clans::ClanActionMessages message, std::shared_ptr<clans::ClanInfoFull>) {
            *created = message == clans::ClanActionMessages::Success;
        });
    // The squad has to exist before the match starts, as the name on the scoreboard is expected to
    // carry it.
    ASSERT_TRUE(Game().RunUntil([&] { return *created; }, 10));
    PlayToTheEnd();
    ASSERT_TRUE(_popup);
    Game().Seconds(2);
    const auto& rows = _popup->ScoreboardView().Rows();
    ASSERT_EQ(rows.size(), 2U);
    for (const auto& row : rows) {
        const std::string name = row->GetTransform().Find("Player/Name")->GetComponent<Label>()->Text();
        // The winner is not fixed, so the rows are told apart by whose they are and not by their
        // order.
        if (row->IsLocalPlayer()) {
            EXPECT_EQ(name, App::PvpManager().Player().name + " <color=#FF7A00>(Night Owls)</color>");
        } else {
            EXPECT_EQ(name.find("<color"), std::string::npos) << name;
            EXPECT_FALSE(name.empty());
        }
    }
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/end_match_squad_name.png");

    // A row's report goes to those who listened when the scoreboard was filled: the screen's own report flow, which
    // opens its reasons, and not a listener that came after.
    const auto over = std::dynamic_pointer_cast<ArenaOverScreenViewController>(
        FindObjectOfType<ui::ScreenViewPresenter>()->GetCurrentScreenViewController());
    // The cast gives null for any other screen, so the controller is checked before its presenter
    // is asked for.
    ASSERT_TRUE(over && over->Presenter());
    const Tracked lateListener;
    int lateReports = 0;
    over->Presenter()->ReportPlayerClicked.Subscribe(&lateListener,
                                                     [&lateReports](const ReportPlayerInfo&) { ++lateReports; });
    // The player's own button is hidden, so this is the opponent's.
    Game().Tap("Report/Button");
    // The reasons coming up prove that the tap was taken as a report, so the zero below cannot
    // come from a missed button.
    Game().Wait("ReportReasonCheating", 10);
    EXPECT_EQ(lateReports, 0);
}

}  // namespace
}  // namespace karvex::pvp
