/*
 * Drives whole tournament missions through a booted game with a scripted server and checks the
 * score from the kill to the reported week. A test opens a level by difficulty, scores by killing
 * targets or by calling the in-game controller, then ends the mission by time, failure, quitting
 * or reaching the target. The controller holds the mission's points, the manager holds the week's
 * score, and the HUD and end screen catch up with them later, so most checks come after a wait.
 * Boot, setup of mods or offers, and level start have to happen in that order, which is why the
 * fixture offers them both separately and joined. The last test needs no game and exercises the
 * streak mod alone.
 */
#include <algorithm>
#include <memory>
#include <optional>

#include "backend/backend.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "game/analytics/analytics.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/challenges/tournament/tournament_in_game_controller.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_reward_view.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/hud/hud_warnings.h"
#include "game/level/hud/kill_bar.h"
#include "game/level/screens/game_ui_control.h"
#include "game/level/screens/tournament_end_screen.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/mods/effects/score_mods.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/model/mod_manager.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/zivaz_aru_one_time_offer.h"
#include "game/profile/profile.h"
#include "game/shooting/camera/sight_control.h"
#include "game/support/support.h"
#include "game/world/people/person.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::challenges {
namespace {

constexpr Progress Unlocked{.primaryMissions = 5, .specOpsMissions = 1};

/// Plays the tournament's missions against the stand-in.
class TournamentMission : public GameTest {
protected:
    // The rating prompt's override sits in a default factory that outlives a single test. Clearing
    // it here, not at the end of the test that sets it, also covers a test that a fatal assertion
    // leaves early.
    void TearDown() override {
        support::AppRaterConfig::DefaultFactory().Override.reset();
        GameTest::TearDown();
    }

    static TournamentManager& Manager() { return App::TournamentManager(); }
    static Ref<TournamentInGameController> Controller() { return TournamentInGameController::Instance(); }
    static level::LevelController& Level() { return *level::LevelController::Instance(); }

    // The usual way in. Tests that must change offers, mods or the live event flag between boot
    // and level start call the two halves themselves.
    void Open(int difficulty) {
        BootUnlocked();
        Start(difficulty);
    }

    void BootUnlocked() {
        Boot(Unlocked);
        // The tournament's configuration is not there as soon as the boot returns, so the status
        // check waits until it reads as enabled.
        ASSERT_TRUE(Game().RunUntil([] { return TournamentConfig::Get().Enabled; }, 20));
        Manager().CheckTournamentStatus();
    }

    // Adds a copy to the owned mods and equips the first owned mod with that id, so it suits a
    // kind the player does not own yet. The answer is null when no owned mod carries the id.
    static mods::ModItemPtr Equip(const char* id, int level) {
        mods::ModManager& mods = App::ModManager();
        mods.AddOwnedMod(*mods.GetModFromId(id), level, 0);
        for (const mods::ModItemPtr& mod : mods.OwnedMods()) {
            if (mod->ModInfo()->UniqueId() != id) continue;
            mods.EquipMod(mod, true, true);
            // Returning right after the equip call also ends the walk over the owned mods, so the
            // list is not read on after it has been acted on.
            return mod;
        }
        return nullptr;
    }

    // `difficulty` is an index into the week's levels, and `at` throws if it lies outside them.
    // The method expects the score tutorial not to have been shown yet and no live event, since it
    // taps through exactly three steps. It returns with the level in its sniping state, from which
    // the timed tests count their seconds.
    void Start(int difficulty) {
        Manager().SetDifficultyLevel(difficulty);
        Manager().IncrementPlayCount();
        Play(*Manager().Levels().at(static_cast<std::size_t>(difficulty)));
        // The first tournament mission on the device explains its score in three steps.
        Game().Wait("DialogPopup/Buttons/Ok");
        Game().Seconds(0.5);
        // All three steps use the same button path, so the text is what tells which step is up.
        EXPECT_TRUE(Game().ShowsText("Zivaz Aru"));
        Game().Tap("DialogPopup/Buttons/Ok");
        Game().Wait("DialogPopup/Buttons/Ok");
        Game().Seconds(0.5);
        EXPECT_TRUE(Game().ShowsText("Riflemen give 1, bombermen 2, robots 2, drones 3, jetpack men 3 and Dezives 4"));
        Game().Tap("DialogPopup/Buttons/Ok");
        Game().Wait("DialogPopup/Buttons/Ok");
        Game().Seconds(0.5);
        EXPECT_TRUE(Game().ShowsText("10, 15, 20, 30 or 40 points"));
        Game().Screenshot("/tmp/tournament_tutorial.png");
        Game().Tap("DialogPopup/Buttons/Ok");
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        ASSERT_TRUE(Game().RunUntil([] { return Level().State() == level::LevelController::LevelState::Sniping; }, 10));
    }

    /// The first target of the mission that is alive and out in the scene.
    static Ref<TournamentTargetReward> LiveTarget() {
        // The scene is searched afresh on each call. A target killed by an earlier call is no
        // longer alive and is passed over, so repeated kills hit different people.
        for (const Ref<TournamentTargetReward>& reward : FindObjectsOfType<TournamentTargetReward>()) {
            const Ref<world::Person> person = reward->GetComponent<world::Person>();
            if (person && person->IsAlive()) return reward;
        }
        return nullptr;
    }

    /// Kills a target as the player would, and answers the score steps that its kind gives.
    int KillOne(bool headshot) {
        // Targets may come out late, hence the wait of up to 30 seconds. A fatal assertion cannot
        // be used in a function that returns a value, so the null check below gives 0 steps
        // instead.
        EXPECT_TRUE(Game().RunUntil([] { return bool(LiveTarget()); }, 30));
        const Ref<TournamentTargetReward> target = LiveTarget();
        if (!target) return 0;
        // Read before the kill. A target worth 2 steps gives 3 with a headshot, which the tests
        // turn into 30 points at 10 points a step.
        const int steps = target->Points() + (headshot ? 1 : 0);
        target->GetComponent<world::Person>()->Kill(headshot);
        return steps;
    }

    static level::KillBar& Bar() { return *Level().HUD()->KillBar(); }

    static Ref<level::TournamentEndScreen> EndScreen() {
        return Level().ScreenManager()->GetScreen<level::TournamentEndScreen>();
    }
    /// Whether the end screen waits for the server, with its indicator up.
    static bool EndScreenLoading() {
        // Reads the indicator's own active flag, not whether the screen around it is visible. The
        // screen must exist, so a caller that may be early tests `EndScreen()` first.
        return EndScreen()->GetTransform().FindDescendant("Loading")->GetSceneObject().ActiveSelf();
    }
    /// The end screen's bar toward the next reward.
    static float EndScreenFill() {
        // A share from 0 to 1: 30 points of a target of 300 fill it to 0.1.
        return EndScreen()
            ->GetTransform()
            .FindDescendant("Progress")
            ->FindDescendant("Fill")
            ->GetComponent<Image>()
            ->FillAmount();
    }
};

TEST_F(TournamentMission, SkullCoinsFillTheBarAndTheEndScreenCountsTheReportedPoints) {
    Open(0);
    EXPECT_EQ(Controller()->TargetPoints(), 300);
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("0 / 300"));
    const int first = KillOne(true);
    // The controller counts the kill at once, while the HUD still shows the old sum until the
    // coins land. The two checks on the shown text, before and after the wait, pin down that
    // delay.
    EXPECT_EQ(Controller()->Points(), first * 10)
        << "its kind's steps and one more for the headshot, at 10 points a step";
    const std::string shown = std::to_string(first * 10) + " / 300";
    EXPECT_FALSE(Game().ShowsText(shown)) << "the bar takes the points when their coin arrives";
    Game().Seconds(2.5);
    EXPECT_TRUE(FindObjectsOfType<challenges::SkullCoin>().empty()) << "every coin has reached the bar";
    EXPECT_TRUE(Game().ShowsText(shown));
    // A warning shows under the score bar, not over it.
    const Ref<Transform> plate = Level().HUD()->Warnings()->GetTransform().Find("Missed");
    ASSERT_TRUE(plate);
    const Ref<SceneObject> missed = &plate->GetSceneObject();
    // The warning is switched on by hand, so that its place can be measured without a missed shot,
    // and the frames after it let the layout settle.
    missed->SetActive(true);
    Game().Frames(2);
    // Screen coordinates grow upward, so a top edge no higher than the bar's bottom edge means
    // that the warning lies wholly beneath the bar.
    EXPECT_LE(missed->GetComponent<RectTransform>()->ScreenRect().Top(),
              Bar().GetComponent<RectTransform>()->ScreenRect().Bottom());
    Game().Screenshot("/tmp/tournament_hud.png");
    missed->SetActive(false);
    // Nor, with the scope up, over the scope's distance: the longest of them, the spotted one, stays clear of it.
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(1);
    const Ref<SceneObject> spotted = &Level().HUD()->Warnings()->GetTransform().Find("Spotted")->GetSceneObject();
    spotted->SetActive(true);
    Game().Frames(2);
    const std::vector<Ref<shooting::SightControl>> sights = FindObjectsOfType<shooting::SightControl>();
    ASSERT_FALSE(sights.empty());
    // The distance shows while the mark is on someone.
    const Ref<Transform> distance = sights.front()->GetTransform().Find("Distance");
    ASSERT_TRUE(distance);
    distance->GetSceneObject().SetActive(true);
    Game().Frames(2);
    // Being active in the hierarchy needs every parent to be active too. This makes sure that the
    // overlap is measured against a distance label that is really on show.
    ASSERT_TRUE(distance->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(spotted->GetComponent<RectTransform>()->ScreenRect().Overlaps(
        distance->GetComponent<RectTransform>()->ScreenRect()));
    Game().Screenshot("/tmp/tournament_spotted.png");
    spotted->SetActive(false);

    // Both kills add up before the conversion to points: 2 steps for a rifleman's headshot and 1
    // for a plain rifleman make 30.
    const int points = (first + KillOne(false)) * 10;
    EXPECT_EQ(Controller()->Points(), points);
    // Runs the mission's own clock out, with a second to spare, so this mission ends by time and
    // not by a call from the test.
    Game().Seconds(Controller()->TimeLeft() + 1);
    Game().Wait("TournamentEndScreen/Bar/Content/Buttons/Next");
    // The indicator goes down once the server has answered. Before that the week's score and the
    // unsynced points need not have their final values.
    EXPECT_TRUE(Game().RunUntil([] { return !EndScreenLoading(); }, 10));
    EXPECT_EQ(Manager().PlayerScore(), points);
    EXPECT_EQ(Manager().UnsyncedEarnedPoints(), 0);
    // Leaves the end screen time to count up. The label and the fill are compared with the final
    // score, not with a step on the way there.
    Game().Seconds(3);
    EXPECT_TRUE(Game().ShowsText("Time's up"));
    EXPECT_TRUE(Game().ShowsText(std::to_string(points) + " / 300")) << "the count has reached the week's score";
    EXPECT_NEAR(EndScreenFill(), static_cast<float>(points) / 300, 0.001F);
    // The week's first play: the screen was filled before the server had placed the player, so it shows no rank
    // rather than a rank of 0.
    EXPECT_EQ(Manager().PlayerPosition(), 0);
    EXPECT_FALSE(Game().Find("TournamentEndScreen/Rank/Value"));
    EXPECT_FALSE(Game().ShowsText("Your rank"));
    // The count's pulse ends with the label at its own size, inside the panel.
    const Ref<SceneObject> progress = Game().Find("TournamentEndScreen/Progress/Score");
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->GetTransform().LocalScale(), Vector3(1, 1, 1));
    Game().Screenshot("/tmp/tournament_end.png");
    EXPECT_FALSE(Game().Find("Right/More")) << "no store over the level";
    EXPECT_FALSE(Game().Find("UiBgFadeWindowView/ScreenFade")) << "the level beside it is not dimmed";
    Game().Tap("TournamentEndScreen/Bar/Content/Buttons/Next");
    // The controller's instance is gone once the level has been left, which is how the tests
    // recognise a finished exit.
    ASSERT_TRUE(Game().RunUntil([] { return !level::LevelController::Instance(); }, 20));
}

TEST_F(TournamentMission, AFailedLevelStillEndsFinishedWithItsPointsWhileScenesKillsAndLossesAddNothing) {
    Open(0);
    const Ref<TournamentTargetReward> spared = LiveTarget();
    ASSERT_TRUE(spared);
    // Must come before the kill, since the points are given as the target dies. The kill is a
    // headshot, so the check covers the extra headshot step as well as the target's own.
    spared->IgnorePoints();
    spared->GetComponent<world::Person>()->Kill(true);
    EXPECT_EQ(Controller()->Points(), 0) << "a kill that the scene made scores nothing";
    // Taking 50 from a score of 0 has to leave 0, which shows the lower bound of the running
    // score.
    Controller()->Scored(-50, 0, true);
    EXPECT_EQ(Controller()->Points(), 0) << "never below none";
    const int points = KillOne(false) * 10;
    ASSERT_GT(points, 0);

    level::EventManager::ThrowEvent(level::EventType::FailMission, nullptr, {"TargetEscaped"});
    // The screen object may exist before it is shown, so the wait asks for both the object and its
    // visibility.
    ASSERT_TRUE(Game().RunUntil([] { return EndScreen() && EndScreen()->GetSceneObject().ActiveInHierarchy(); }, 20))
        << "the end of a tournament mission, not the fail screen";
    EXPECT_EQ(Manager().LastEarnedPoints(), points);
    EXPECT_TRUE(Game().RunUntil([&] { return Manager().PlayerScore() == points; }, 20)) << "reported and confirmed";
    const auto finished = analytics::LoggedEvents("TournamentMissionFinished");
    // Fatal, because the lines below read the first entry. It also shows that the mission was
    // logged once and not a second time when the report was confirmed.
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["parameters"]["Points"].AsString(), std::to_string(points));
    // The mission counts as lost in the analytics even though it keeps its points and shows the
    // ordinary end screen.
    EXPECT_EQ(finished[0]["parameters"]["Status"].AsString(), "lose");
    EXPECT_FALSE(finished[0]["parameters"]["FailMessage"].AsString().empty()) << "the level's fail message";
    EXPECT_EQ(finished[0]["parameters"]["NumMods"].AsString(), "0");
    EXPECT_EQ(finished[0]["parameters"]["Mods"].AsString(), "none") << "nothing equipped";
}

TEST_F(TournamentMission, AQuitMissionIsReportedWithNoPointsAndAddsNoneToTheWeek) {
    Open(0);
    KillOne(false);
    // The score must be above zero before quitting. Otherwise the zeros below would hold even if
    // quitting kept the points.
    ASSERT_GT(Controller()->Points(), 0);
    Level().OnQuit();
    ASSERT_TRUE(Game().RunUntil([] { return !level::LevelController::Instance(); }, 20));
    const auto finished = analytics::LoggedEvents("TournamentMissionFinished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["parameters"]["FailMessage"].AsString(), "UserQuit");
    EXPECT_EQ(finished[0]["parameters"]["Points"].AsString(), "0");
    // Gives a report that might still be on its way time to arrive before the week's score is
    // read.
    Game().Seconds(2);
    EXPECT_EQ(Manager().PlayerScore(), 0);
}

TEST_F(TournamentMission, TheDepotsRivalTakesATargetEveryTwentyToThirtySecondsForNoPoints) {
    Open(1);
    // Its analytics name starts with the index of its scenery, "SceneryGreywater".
    EXPECT_TRUE(analytics::Analytics::GetLevelDesc(App::CurrentLevel().Get()).starts_with("Greywater_"))
        << analytics::Analytics::GetLevelDesc(App::CurrentLevel().Get());
    // The handler shares ownership of the counter, so the counter stays valid for as long as the
    // level keeps the subscription, even if the test body has already returned.
    const auto killed = std::make_shared<int>(0);
    Level().TargetEliminated.Subscribe([killed](SceneObject&, int) { ++*killed; });
    Game().Seconds(19.5F);
    EXPECT_EQ(*killed, 0);
    Game().Seconds(1);
    EXPECT_EQ(*killed, 1);
    // The clock now stands at 50.5 s. With the first kill at about 20 s, the second falls between
    // 40 and 50 s and a third cannot come before 60 s, so the count is 2 wherever in its range the
    // interval falls.
    Game().Seconds(30);
    EXPECT_EQ(*killed, 2);
    EXPECT_EQ(Controller()->Points(), 0);
}

TEST_F(TournamentMission, ThePlazasLookoutsStepOutOneByOneAndItsRivalWorksThroughItsListForNoPoints) {
    Open(0);
    const auto killed = std::make_shared<std::vector<std::string>>();
    Level().TargetEliminated.Subscribe([killed](SceneObject& target, int) { killed->push_back(target.Name()); });
    // A lookout that cannot be found and one that is found but inactive both read as not out yet.
    const auto out = [](const char* name) {
        const Ref<SceneObject> lookout = SceneObject::Find(name);
        return lookout && lookout->ActiveSelf();
    };
    Game().Seconds(19.5F);
    EXPECT_FALSE(out("LookoutWest") || out("LookoutEast"));
    Game().Seconds(1);
    // Comparing two booleans for inequality is an exclusive or: exactly one lookout is out,
    // whichever it is.
    EXPECT_NE(out("LookoutWest"), out("LookoutEast")) << "one of the two, at 20 s";
    Game().Seconds(24);
    // At 44.5 s the rival has not begun. One second later, at 45.5 s, its first kill is in the
    // list.
    EXPECT_TRUE(killed->empty());
    // The second steps out 15 to 25 s after the first, so by 45 s at the latest, as the rival begins.
    Game().Seconds(1);
    EXPECT_TRUE(out("LookoutWest") && out("LookoutEast")) << "the second within 25 s of the first";
    ASSERT_EQ(killed->size(), 1U);
    EXPECT_TRUE(killed->front().starts_with("Idler")) << killed->front();
    // Brings the clock to 76.5 s, enough for the rival to get through all three idlers.
    Game().Seconds(31);
    std::vector<std::string> idlers = *killed;
    // Sorted because the rival's order is not part of the check. Comparing the full list still
    // catches a name that comes twice or does not belong.
    std::ranges::sort(idlers);
    EXPECT_EQ(idlers, (std::vector<std::string>{"Idler1", "Idler2", "Idler3"})) << "each once, and nobody else";
    Game().Aim("LookoutWest");
    Game().Screenshot("/tmp/tournament_plaza_lookout.png");
    EXPECT_EQ(Controller()->Points(), 0);
}

// On a zivaz-aru live event the end screen captions the points as points, hides the designer's objects and counts
// nothing up.
TEST_F(TournamentMission, TheEndScreenOfALiveEventShowsPointsAndHidesTheRewardAndTheBar) {
    Open(0);
    KillOne(false);
    Controller()->Finish("");
    ASSERT_TRUE(Game().RunUntil([] { return EndScreen() && !EndScreenLoading(); }, 20));
    Game().Seconds(3);
    // The flag is up just for the second `Setup`, which refills a screen already filled for an
    // ordinary mission. Whatever the first filling showed has to be replaced or hidden.
    Manager().SetIsLiveEvent(true);
    EndScreen()->Setup(1, 100, 10, 0, 50, 300, 50, true);
    Game().Seconds(3);
    Manager().SetIsLiveEvent(false);
    EXPECT_TRUE(Game().ShowsText("POINTS"));
    EXPECT_FALSE(Game().ShowsText("SKULL COINS EARNED"));
    for (const char* hidden : {"TournamentEndScreen/NextReward", "TournamentEndScreen/Progress"}) {
        EXPECT_FALSE(Game().Find(hidden)) << hidden;
    }
    EXPECT_FALSE(FindObjectOfType<SkullCoin>()) << "no coin flies";
    // Walks the transforms, because the lookup by path is expected to find nothing for an object
    // that is hidden.
    const Ref<Transform> score = EndScreen()->GetTransform().FindDescendant("Progress")->FindDescendant("Score");
    EXPECT_EQ(score->GetComponent<Label>()->Text(), "0 / 300") << "the score as it stood, not counted up";
}

TEST_F(TournamentMission, TheScoreBarGroupsItsPointsAsTheWindowWritesTheTarget) {
    Open(3);
    EXPECT_EQ(Controller()->TargetPoints(), 1200);
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("0 / 1,200"));
    // Scores directly, without kills. A sum of 1,050 is past the first thousand, where grouping
    // shows, and still below the target of 1,200, so the mission goes on and the bar can be read.
    Controller()->Scored(1050, 0, true);
    Game().Seconds(2.5);
    EXPECT_TRUE(Game().ShowsText("1,050 / 1,200"));
    EXPECT_FALSE(Game().ShowsText("1050 / 1200"));
    Game().Screenshot("/tmp/tourney34_hud_grouped.png");
}

TEST_F(TournamentMission, AMilestoneIsShownAndCollectedOnce) {
    Open(0);
    KillOne(false);
    // Goes past the target on purpose: a kill worth 10 and another 400 would make 410, but the
    // score stops at 300. Reaching the target ends the mission, which brings up the reward.
    Controller()->Scored(400, 0, true);
    EXPECT_EQ(Controller()->Points(), 300) << "held at the target";
    // Read before the reward is collected, so that the checks below measure the gain alone.
    const std::int64_t coins = App::User().SoftCurrency();
    const Ref<TournamentRewardView> reward = Level().ScreenManager()->GetPopup<TournamentRewardView>();
    ASSERT_TRUE(Game().RunUntil([&] { return reward->GetSceneObject().ActiveInHierarchy(); }, 20));
    EXPECT_EQ(Manager().LastGivenPrizeIndex(), 0);
    Game().Seconds(1);
    Game().Screenshot("/tmp/tournament_reward.png");
    Game().Tap("TournamentRewardView/Buttons/Collect");
    Game().Seconds(1);
    EXPECT_EQ(App::User().SoftCurrency(), coins + 500);
    // Calls the handler directly, as a second press would. The balance has to stay at one payment
    // of 500 coins.
    reward->OnCollect();
    EXPECT_EQ(App::User().SoftCurrency(), coins + 500) << "collected once";
    EXPECT_TRUE(Game().ShowsText("Mission finished"));
    EXPECT_EQ(Manager().PlayerScore(), 300);
}

TEST_F(TournamentMission, AFailedReportShowsTheConnectionErrorInRealTimeAndLetsThePlayerLeave) {
    Open(0);
    // Scripted before the mission ends, as the report is sent at its end. The refusal applies to a
    // single request.
    Game().Server().Script("metagame.zivazAruHandler.reportLevelResult", backend::Reply::Refuse("KVX-500").Times(1));
    KillOne(false);
    level::EventManager::ThrowEvent(level::EventType::FailMission, nullptr, {"TargetEscaped"});
    Game().Wait("DialogPopup/Buttons/Ok", 20);
    EXPECT_TRUE(Game().ShowsText("Connection error"));
    // After a report that succeeds, this value equals the mission's points. Here the refusal has
    // brought it back to 0.
    EXPECT_EQ(Manager().LastEarnedPoints(), 0);
    EXPECT_EQ(Manager().PlayerScore(), 0) << "the failed level's points are lost";
    Game().Screenshot("/tmp/tournament_error.png");
    Game().Tap("DialogPopup/Buttons/Ok");
    ASSERT_TRUE(Game().RunUntil([] { return !level::LevelController::Instance(); }, 20));
}

// The server spends a skull for each start it hears of: a Retry that the one-time offer holds back tells it of none,
// and the Retry that does start the level tells it of one.
TEST_F(TournamentMission, ARetryHeldBackByTheOneTimeOfferTellsTheServerOfNoStart) {
    BootUnlocked();
    // Set between boot and level start. The count is what lets the offer step in at the first
    // Retry further down.
    App::Offers().ZivazAruOneTimeOffer().SetPlayCount(100);
    Start(0);
    level::EventManager::ThrowEvent(level::EventType::FailMission, nullptr, {"TargetEscaped"});
    ASSERT_TRUE(Game().RunUntil([] { return EndScreen() && EndScreen()->GetSceneObject().ActiveInHierarchy(); }, 20));
    Game().Seconds(3);
    // Counts all the start requests so far. The checks compare with a count taken just before the
    // Retry, so the start that opened this level does not matter.
    const auto starts = [this] { return Game().Server().Requests("zivazAruHandler.startLevel").size(); };
    const std::size_t before = starts();

    Level().OnRetry();
    Game().Wait("ZivazAruOfferPopup/Close");
    // A request sent in spite of the popup would need a moment to be seen, so the count is read
    // again after a second.
    Game().Seconds(1);
    EXPECT_EQ(starts(), before);
    EXPECT_TRUE(level::LevelController::Instance());

    // The test does not close the popup. The second Retry has to get through because the offer
    // holds back just one.
    Level().OnRetry();
    EXPECT_TRUE(Game().RunUntil([&] { return starts() == before + 1; }, 10));
}

// Nor does a Retry after a win that the rating prompt holds back: the level is not played then either.
TEST_F(TournamentMission, ARetryHeldBackByTheRatingPromptTellsTheServerOfNoStart) {
    Open(0);
    support::AppRaterConfig rating;
    rating.Enabled = true;
    rating.MinLevel = 0;
    support::AppRaterConfig::DefaultFactory().Override = rating;
    // The prompt is tested with the metagame connected, so the test waits for the connection
    // before it finishes the mission.
    ASSERT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }, 20));
    KillOne(false);
    Controller()->Finish("");
    ASSERT_TRUE(Game().RunUntil([] { return EndScreen() && EndScreen()->GetSceneObject().ActiveInHierarchy(); }, 20));
    Game().Seconds(3);
    // Fatal because the prompt belongs to a won mission. With any other result the Retry below
    // would not be testing it.
    ASSERT_EQ(Level().MissionResult(), level::LevelController::MissionResultState::Win);
    const auto starts = [this] { return Game().Server().Requests("zivazAruHandler.startLevel").size(); };
    const std::size_t before = starts();

    Level().OnRetry();
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("Enjoying Karvex?"));
    EXPECT_EQ(starts(), before);
    EXPECT_TRUE(level::LevelController::Instance());

    Level().OnRetry();
    EXPECT_TRUE(Game().RunUntil([&] { return starts() == before + 1; }, 10));
}

TEST_F(TournamentMission, PastTheLastMilestoneTheBarIsFullAndALateAnswerTouchesNoScreen) {
    Open(0);
    // Beyond the highest milestone of 25,000, so there is no next reward for the bar to run
    // toward.
    Manager().SetPlayerScore(30000);
    // A player the ranking has placed sees the position, grouped.
    Manager().Player().Rank = 1234;
    // The delay opens a gap between the end screen's appearance and the answer. One second in, the
    // indicator is still up, and the player can leave within that gap.
    Game().Server().Script("metagame.zivazAruHandler.reportLevelResult", backend::Reply::Delay(3));
    KillOne(false);
    Controller()->Finish("");
    ASSERT_TRUE(Game().RunUntil([] { return EndScreen()->GetSceneObject().ActiveInHierarchy(); }, 20));
    Game().Seconds(1);
    const Ref<SceneObject> rank = Game().Find("TournamentEndScreen/Rank/Value");
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->GetComponent<Label>()->Text(), "1,234");
    EXPECT_TRUE(Game().ShowsText("Your rank"));
    EXPECT_FLOAT_EQ(EndScreenFill(), 1) << "nothing is left to fill toward";
    EXPECT_TRUE(EndScreenLoading());
    Game().Screenshot("/tmp/tournament_end_full.png");

    // The player leaves before the server answers; the answer still counts the points, and finds no screen.
    Level().OnQuit();
    ASSERT_TRUE(Game().RunUntil([] { return !level::LevelController::Instance(); }, 20));
    // The unsynced points fall to zero when the late answer is taken in. By then the level is
    // gone, so this runs without an end screen.
    ASSERT_TRUE(Game().RunUntil([] { return Manager().UnsyncedEarnedPoints() == 0; }, 20));
    EXPECT_GT(Manager().PlayerScore(), 30000);
}

TEST_F(TournamentMission, TheScoreModsRaiseTheCeilingAndAddTheirBonuses) {
    BootUnlocked();
    App::User().SetHasSeenModsTutorial(true);
    // The order of these two calls matters: the analytics text further down lists the mods in the
    // order in which they were equipped.
    Equip("mod_moreskullcoins", 1);
    Equip("mod_skullheadshot", 3);
    // Another copy of a kind already owned, left unequipped, adds no kind.
    App::ModManager().AddOwnedMod(*App::ModManager().GetModFromId("mod_moreskullcoins"), 2, 0);
    Start(0);
    Game().Frames(3);
    const auto started = analytics::LoggedEvents("TournamentMissionStarted");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["parameters"]["NumMods"].AsString(), "2");
    // Three copies are owned but of two kinds, and the available mods are counted by kind.
    EXPECT_EQ(started[0]["parameters"]["NumAvbMods"].AsString(), "2");
    EXPECT_EQ(started[0]["parameters"]["Mods"].AsString(), "MoreSkullCoins_1_SkullHeadshot_3")
        << "each equipped mod's key and level, in the equipped order";
    // A tenth of the plain target of 300 is 30, which lifts the ceiling to 330.
    EXPECT_EQ(Controller()->CapBonus(), 30) << "a tenth of the target at level 1";
    EXPECT_EQ(Controller()->TargetPoints(), 330);
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("0 / 330"));

    // Reports a headshot without a kill, so the 3 points come from the mod alone and no target's
    // steps are mixed in.
    Level().ComputeHeadshot();
    EXPECT_EQ(Controller()->Points(), 3) << "three points a headshot at level 3";

    Controller()->Scored(400, 0, true);
    // The 3 points and 400 more would make 403. The cut at 330 and not at 300 shows that the bonus
    // is part of the limit.
    EXPECT_EQ(Controller()->Points(), 330) << "held at the raised ceiling";
    Game().Seconds(1);
    EXPECT_FALSE(Controller()->UseCapBonus()) << "the mod's level action ends with the mission";
}

TEST_F(TournamentMission, ALiveEventsMissionExplainsItsScoreInTwoStepsOfItsOwnAndOnlyOnce) {
    BootUnlocked();
    ASSERT_FALSE(TournamentManager::HasShowedScoreTutorial());
    Manager().SetIsLiveEvent(true);
    Manager().SetDifficultyLevel(0);
    // Opens the level without the fixture's `Start`, which would insist on the three steps of an
    // ordinary mission.
    Play(*Manager().Levels().at(0));
    Game().Wait("DialogPopup/Buttons/Ok");
    // Marked as shown as it shows, so that a mission left during it does not show it again.
    EXPECT_TRUE(TournamentManager::HasShowedScoreTutorial());
    Game().Seconds(0.5);
    EXPECT_TRUE(Game().ShowsText("They count for the live event."));
    Game().Tap("DialogPopup/Buttons/Ok");
    Game().Wait("DialogPopup/Buttons/Ok");
    Game().Seconds(0.5);
    EXPECT_TRUE(Game().ShowsText("Riflemen give 1, bombermen 2, robots 2, drones 3, jetpack men 3 and Dezives 4"));
    Game().Tap("DialogPopup/Buttons/Ok");
    Game().Seconds(2);
    // The two seconds before this check give a third step time to appear if there were one.
    EXPECT_FALSE(Game().Find("DialogPopup/Buttons/Ok")) << "no third step during a live event";
    EXPECT_FALSE(Game().ShowsText("Each coin is worth"));
    Manager().SetIsLiveEvent(false);
}

TEST(FrenzyMod, EachKillOfAStreakAfterTheFirstEarnsTheStreakBeforeItUpToTheCap) {
    mods::FrenzyMod frenzy;
    // A copy at level 2 gives the mod its cap of 2.
    mods::ModItem::Create(&frenzy, 2, 0, 1, -1)->UpdateStats();
    std::vector<int> bonuses;
    // The feedback event also comes without the flash. Only the calls that flash stand for a
    // bonus, so the rest are left out.
    frenzy.ShowModUIFeedback.Subscribe([&](mods::ModData&, bool flash) {
        if (flash) bonuses.push_back(frenzy.FrenzyCount());
    });
    for (int kill = 0; kill < 2; ++kill) frenzy.FrenzyHit();
    // Breaks the streak, so the next kill counts as a first one again and earns nothing.
    frenzy.ResetFrenzy({});
    for (int kill = 0; kill < 3; ++kill) frenzy.FrenzyHit();
    // Traced: the first streak of two kills gives nothing and then 1. After the reset, three kills
    // give nothing, 1 and 2.
    EXPECT_EQ(bonuses, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(frenzy.FrenzyCount(), 2);
}

}  // namespace
}  // namespace karvex::challenges
