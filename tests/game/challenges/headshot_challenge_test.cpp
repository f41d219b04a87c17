/*
 * Checks the headshot challenge at three levels: the skull's animation clips on a bare spawned
 * object, the popups and mini cards in a booted game, and the model with only the application
 * created. The game tests set a starting count, score one more headshot by a real shot or straight
 * through the level controller, end the level, and follow the screens that come up. Expected texts
 * and ratios rest on the default requirement of ten headshots. The config override and the popup
 * tracker are reached through static accessors, so tests set them before the step that reads them,
 * and both challenge fixtures clear the override on teardown.
 */
#include <cstdlib>

#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/app_date_time.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/motion/tween_groups.h"
#include "game/analytics/subscription_history_tracker.h"
#include "game/app/app.h"
#include "game/challenges/headshot/headshot_challenge.h"
#include "game/challenges/headshot/headshot_popups.h"
#include "game/challenges/headshot/headshot_widgets.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/screens/mini_card_view_setup.h"
#include "game/profile/profile.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/engine/engine_test.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::challenges {
namespace {

/// Past the first spec op, which opens the challenge.
constexpr Progress Unlocked{.primaryMissions = 5, .specOpsMissions = 1};

using HeadshotSkull = EngineTest;

// The messages are sent by name, as a layout would send them, and track 0 is read back through the
// clip player. A hold's clip name is its message without the leading "Set": "SetFillEndHold" must
// leave "FillEndHold" current.
TEST_F(HeadshotSkull, ItsLayoutsHoldAClipByNameStopATrackAndPutItBack) {
    SceneObject& object = Spawn(R"({"base": "headshot/HeadshotSkull"})");
    const SkullClipPlayer& clips = *object.GetComponent<SkullClipPlayer>();
    const Vector3 setup = object.GetTransform().LocalScale();
    for (const char* hold : {"SetCardStartHold", "SetCardEndHold", "SetFillStartHold", "SetFillEndHold",
                             "SetCompleteStartHold", "SetCompleteEndHold"}) {
        ASSERT_TRUE(object.SendMessage(hold)) << hold;
        // Dropping three characters removes "Set", so a hold added to the list has to keep that
        // prefix for the comparison to work.
        EXPECT_EQ(clips.Current(0), std::string_view(hold).substr(3)) << hold;
    }
    // The scale read after this step belongs to SetCompleteEndHold, the loop's last entry.
    // Reordering the list would change which pose the 1.3 factor is compared with.
    Step();
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, setup.x * 1.3F);
    ASSERT_TRUE(object.SendMessage("StopTrack", 0));
    EXPECT_EQ(clips.Current(0), "");
    // StopTrack has already emptied the track, so a hold is put back to give Reset something to
    // clear. The scale is then read without another step, which means Reset must restore the setup
    // pose at once.
    ASSERT_TRUE(object.SendMessage("SetFillEndHold"));
    ASSERT_TRUE(object.SendMessage("Reset"));
    EXPECT_EQ(clips.Current(0), "");
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, setup.x);
}

// Separate counters for the three finished events show both a missing call and a repeated one.
// They run on through the whole test, so the last checks also prove that the fill clips never
// raise the card's event again.
TEST_F(HeadshotSkull, TheCardClipEndsInItsHoldAndEachPlayedClipSaysOnceThatItEnded) {
    SceneObject& object = Spawn(R"({"base": "headshot/HeadshotSkull"})");
    auto& skull = *object.GetComponent<HeadshotSkullIconAnimatorController>();
    const SkullClipPlayer& clips = *object.GetComponent<SkullClipPlayer>();
    int card = 0;
    int entrance = 0;
    int fill = 0;
    skull.CardAnimationFinished.Subscribe([&] { ++card; });
    skull.EntranceAnimationFinished.Subscribe([&] { ++entrance; });
    skull.FillAnimationFinished.Subscribe([&] { ++fill; });

    skull.PlayCardAnimation();
    EXPECT_EQ(clips.Current(0), "CardAnimation");
    // One second has to outlast the card clip, because the finished event and the queued hold are
    // both expected by then.
    StepSeconds(1);
    EXPECT_EQ(card, 1);
    EXPECT_EQ(clips.Current(0), "CardEndHold") << "queued behind the card clip";

    // An entrance cut short by the fill never says it ended; the fill does, once.
    skull.PlayEntrance();
    // The wait must stay shorter than the entrance clip. If the entrance could finish within it,
    // its event would fire and the zero expected below would no longer describe an interrupted
    // clip.
    StepSeconds(0.1F);
    skull.PlayFillAnimation();
    StepSeconds(1);
    EXPECT_EQ(entrance, 0);
    EXPECT_EQ(fill, 1);
    // A second play must notify again, taking the count from 1 to 2: the subscription outlives the
    // first playback, and the event fires once per play rather than once per object.
    skull.PlayFillAnimation();
    StepSeconds(1);
    EXPECT_EQ(fill, 2);
    EXPECT_EQ(card, 1);
}

// Fixture for the tests that play through real screens. It doesn't boot the game itself: a test
// calls Boot with the progress it needs before touching the challenge, a level or the scene.
class HeadshotChallengeRun : public GameTest {
protected:
    // The override lives behind a static accessor and not in the fixture, so one left set could
    // carry its requirement or popup choice into a later test.
    void TearDown() override { HeadshotChallengeConfig::DefaultFactory().Override.reset(); }

    static HeadshotChallenge& Challenge() { return App::HeadshotChallenge(); }

    // Screenshots are written only when KARVEX_SHOTS names a folder. Without it this does nothing,
    // so no check may depend on a shot having been taken.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }

    /// The level-end screens stack their mini cards down from the top of the side column, 8 units apart: each card
    /// of `containers` that is up stands in its place, those that are not take no room.
    void ExpectStackedFromTheTop(const std::vector<std::string>& containers) {
        // Positions are compared from one card to the next, so the step is half of both heights
        // plus the gap. With heights 100 and 60, the second card stands 50 + 30 + 8 = 88 units
        // below the first. The first card sits at the start position whatever its height.
        float y = menus::MiniCardViewSetup::GetStartPosition(menus::MiniCardPosition::Top);
        // A negative height means that no card has been placed yet, so the first visible one takes
        // no offset. Zero couldn't serve as the marker, since the test below accepts it as a real
        // height.
        float previousHeight = -1;
        int shown = 0;
        for (const std::string& path : containers) {
            const Ref<SceneObject> card = Game().Find(path);
            // A card that is missing or inactive is passed over without failing, and leaves
            // previousHeight alone so the next one closes the gap. A test that needs a certain
            // card must check for it separately.
            if (!card || !card->ActiveInHierarchy()) continue;
            const Ref<RectTransform> rect = card->GetComponent<RectTransform>();
            // The cast cuts the height down to whole units before it enters the sum, so 60.7
            // counts as 60. Using the raw size would shift the expected position by a fraction.
            const float height = static_cast<float>(static_cast<int>(rect->Size().y));
            if (previousHeight >= 0) y -= height * 0.5F + previousHeight * 0.5F + 8;
            EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, y) << path;
            previousHeight = height;
            ++shown;
        }
        // Without this, a list in which no card is up would pass with nothing compared.
        EXPECT_GT(shown, 0);
    }

    /// Wins the city's first primary mission again with a headshot, and waits for the won screen.
    void WinWithAHeadshot() {
        // Preconditions are a booted game and a starting count already set, as the shot fired here
        // adds one to it. The fatal assertion further down leaves only this helper, so after a
        // failure the calling test still runs on.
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
        // The challenge's popup may cover the won screen.
        ASSERT_TRUE(Game().RunUntil([&] { return bool(Game().Find("TotalLine")); }, 30));
        Game().Seconds(1);
    }
};

TEST_F(HeadshotChallengeRun, AFirstHeadshotShowsTheProgressThenTheMiniCard) {
    Boot(Unlocked);
    ASSERT_TRUE(Challenge().IsChallengeRunning());
    // Starting from 1 rather than 0 keeps the two values checked later apart: the running count
    // becomes 2 while the count at level start stays 1.
    Challenge().SetHeadshotCount(1);
    WinWithAHeadshot();
    EXPECT_EQ(Challenge().HeadshotCount(), 2);
    EXPECT_EQ(Challenge().HeadShotCountAtLevelStart(), 1);
    Game().Wait("HeadshotChallengePopupUi/Frame/Buttons/Ok");
    Game().Seconds(1.5);
    Game().ExpectText("HEADSHOTS COUNT TOWARD A REWARD");
    Game().ExpectText("2 / 10");
    Shot("headshot_progress");
    Game().Tap("HeadshotChallengePopupUi/Frame/Buttons/Ok");
    // The card is awaited only after the popup's button is tapped, because the first popup of a
    // session comes before the card.
    Game().Wait("HeadshotChallengeCardUi/Card");
    Game().Seconds(1.5);
    const Ref<HeadshotChallengeCardUi> card =
        Game().Find("HeadshotChallengeCardUi")->GetComponent<HeadshotChallengeCardUi>();
    EXPECT_EQ(card->AmountText(), "2 / 10") << "counted up from the level's start";
    // Two headshots of the ten required give 2 / 10 = 0.2 of the bar.
    EXPECT_FLOAT_EQ(card->BarFill(), 0.2F);
    // Shown once its popup closed, after the screen had laid its cards out, it still takes its place in the stack.
    ExpectStackedFromTheTop({"NewPiggyBankMiniCardWon/Card", "HeadshotChallengeCardUi/Card"});
    Shot("headshot_card");
    EXPECT_EQ(analytics::LoggedEvents("HeadshotChallengeScoredHeadshot").size(), 1u);
}

// The popup is instantiated directly, with no level played, so the count can be set at will and
// the bar driven by hand through InitUi and Play.
TEST_F(HeadshotChallengeRun, TheBarFillsToTheRatioAndTheSkullEndsOnFillOrCompleteAndInitStopsARunningFill) {
    Boot(Unlocked);
    const Ref<SceneObject> popup = Instantiate(Resources::Load<SceneObject>("headshot/HeadshotChallengePopupUi"));
    ASSERT_TRUE(popup);
    const Ref<Transform> progress = popup->GetTransform().Find("Frame/Body/Progress");
    ASSERT_TRUE(progress);
    auto& bar = *progress->GetComponent<HeadshotChallengeIconAndBarAnimator>();
    // The popup's entrance ends in its own handler alone: setting it up replaces whatever listened before.
    auto& entrance = *popup->GetTransform().Find("Frame/Body")->GetComponent<ui::TweenOrchestrator>();
    int foreign = 0;
    // This listener is added before InitUi and the event is then raised by hand. A count still at
    // zero shows that InitUi dropped the earlier subscriber instead of adding its own handler
    // beside it.
    entrance.OnTweensEnded.Subscribe([&](bool) { ++foreign; });
    popup->GetComponent<HeadshotChallengePopupUi>()->InitUi();
    entrance.OnTweensEnded(false);
    EXPECT_EQ(foreign, 0);
    const SkullClipPlayer& skull = *progress->Find("Skull")->GetComponent<SkullClipPlayer>();
    // The two rows cover both endings: 4 of 10 stops the bar at 0.4 with the skull on "Fill",
    // while 10 of 10 fills it to 1.0 and ends on "Complete".
    for (const auto& [count, clip] : std::vector<std::pair<int, std::string>>{{4, "Fill"}, {10, "Complete"}}) {
        Challenge().SetHeadshotCount(count);
        bar.InitUi();
        EXPECT_FLOAT_EQ(bar.BarFill(), 0);
        bar.Play();
        Game().Seconds(0.2);
        EXPECT_GT(bar.BarFill(), 0) << count;
        bar.InitUi();
        EXPECT_FLOAT_EQ(bar.BarFill(), 0) << "the running fill stops";
        // Reading zero right after InitUi would also pass if the bar were only rewound with its
        // tween still alive. Letting a second go by shows that nothing drives the bar any more.
        Game().Seconds(1);
        EXPECT_FLOAT_EQ(bar.BarFill(), 0) << "and stays stopped";
        bar.Play();
        ASSERT_TRUE(Game().RunUntil([&] { return skull.Current(0) == clip; }, 5)) << count;
        EXPECT_FLOAT_EQ(bar.BarFill(), count / 10.0F);
    }
}

TEST_F(HeadshotChallengeRun, TheTenthHeadshotOffersTheFreeTrialAndARefusalWaitsADay) {
    Boot(Unlocked);
    // One short of the requirement, so the single headshot in the won level takes the count from 9
    // to 10 and completes the challenge.
    Challenge().SetHeadshotCount(9);
    WinWithAHeadshot();
    EXPECT_TRUE(Challenge().HasCompletedChallenge());
    Game().Wait("HeadshotChallengeCompletePopupUi/Frame/Buttons/StartFreeTrial");
    // The entrance runs through the title, the subtitle and the list of what Premium brings before the skull plays.
    const Ref<SceneObject> popup = Game().Find("HeadshotChallengeCompletePopupUi");
    const SkullClipPlayer& skull = *popup->GetComponentInChildren<SkullClipPlayer>();
    ASSERT_TRUE(Game().RunUntil([&] { return skull.Current(0) == "Complete"; }, 5)) << "the intro reaches the skull";
    Game().Seconds(0.5);
    Game().ExpectText("Your free week of Premium");
    Game().ExpectText("Premium rifles of your own");
    Game().ExpectText("More energy and faster upgrades");
    Shot("headshot_complete");
    EXPECT_EQ(analytics::LoggedEvents("HeadshotChallengeComplete").size(), 1u);
    // Checked before the Back button brings the offer up again, so the single event stands for the
    // first showing alone.
    EXPECT_EQ(analytics::LoggedEvents("HeadshotChallengeShowCompletePopup").size(), 1u);

    // Closing it asks once more; back offers it again.
    Game().Tap("HeadshotChallengeCompletePopupUi/Frame/Header/Close");
    Game().Wait("HeadshotChallengeLastChancePopup/Frame/Buttons/Back");
    Game().Seconds(1);
    Game().ExpectText("10 / 10");
    Shot("headshot_last_chance");
    Game().Tap("HeadshotChallengeLastChancePopup/Frame/Buttons/Back");
    Game().Wait("HeadshotChallengeCompletePopupUi/Frame/Header/Close");
    Game().Seconds(1);
    Game().Tap("HeadshotChallengeCompletePopupUi/Frame/Header/Close");
    Game().Wait("HeadshotChallengeLastChancePopup/Frame/Buttons/Lose");
    Game().Seconds(1);
    // Taken just before the tap so the 24 hours can be measured from it. The tolerance of 0.01
    // hours is 36 seconds, which covers the time the tap takes to be handled.
    const DateTime refused = core::TrustedClock::UtcNow();
    Game().Tap("HeadshotChallengeLastChancePopup/Frame/Buttons/Lose");
    Game().Seconds(1);

    EXPECT_EQ(Challenge().HeadshotCount(), 0);
    EXPECT_EQ(Challenge().DeniedFreeTrialCount(), 1);
    EXPECT_FALSE(Challenge().IsChallengeRunning()) << "a refusal waits a day";
    EXPECT_NEAR((Challenge().NextChallengeDate() - refused).TotalHours(), 24, 0.01);
    EXPECT_FALSE(Challenge().IsFirstChallenge());
    const auto denied = analytics::LoggedEvents("HeadshotChallengePressedDenyFreeTrial");
    ASSERT_EQ(denied.size(), 1u);
    EXPECT_EQ(denied[0]["parameters"]["deniedFreeTrialCount"].AsString(), "1");

    // While it waits, headshots count for nothing; the day over, it runs again from none.
    Game().Pause();
    // The wait is 86,400 seconds plus 120, which puts the clock two minutes past the end of the
    // lock rather than right on its edge.
    Game().Seconds(24 * 3600 + 120);
    Game().Resume();
    EXPECT_TRUE(Challenge().IsChallengeRunning());
    EXPECT_EQ(Challenge().HeadshotCount(), 0);
}

TEST_F(HeadshotChallengeRun, StartingTheOfferedFreeTrialEndsTheChallengeForGood) {
    Boot(Unlocked);
    Challenge().SetHeadshotCount(9);
    WinWithAHeadshot();
    Game().Wait("HeadshotChallengeCompletePopupUi/Frame/Buttons/StartFreeTrial");
    Game().Seconds(1.5);
    Game().Tap("HeadshotChallengeCompletePopupUi/Frame/Buttons/StartFreeTrial");
    // The store's thanks for the new subscription come first; the popup hears the purchase's result behind them.
    Game().Wait("SubscriptionAcquisitionCelebrationPopup/TapToContinue");
    Game().Seconds(2);
    Shot("headshot_trial_started");
    Game().Tap("SubscriptionAcquisitionCelebrationPopup/TapToContinue");
    // HasEverCompletedChallenge is a different state from HasCompletedChallenge, which already
    // holds once the count reaches ten. This one is awaited after the purchase and ends the
    // challenge for good. The lambda needs no capture because Challenge is static.
    ASSERT_TRUE(Game().RunUntil([] { return Challenge().HasEverCompletedChallenge(); }, 20));
    Game().Seconds(1.5);
    // A closed popup may be gone or merely inactive, and either counts as not shown. Testing for
    // the object first also keeps the call off an empty reference.
    const auto shows = [&](const char* path) {
        const Ref<SceneObject> object = Game().Find(path);
        return object && object->ActiveInHierarchy();
    };
    EXPECT_FALSE(shows("HeadshotChallengeCompletePopupUi/Frame/Buttons/StartFreeTrial"));
    EXPECT_FALSE(shows("HeadshotChallengeLastChancePopup/Frame/Buttons/Lose")) << "a trial taken asks no more";
    EXPECT_TRUE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    EXPECT_FALSE(Challenge().IsChallengeRunning());
    EXPECT_TRUE(Challenge().HideChallengeUi());
    EXPECT_EQ(analytics::LoggedEvents("HeadshotChallengePressedStartedFreeTrial").size(), 1u);
}

TEST_F(HeadshotChallengeRun, AFailedLevelThatReachesTheRequirementOffersTheFreeTrialOnTheFailScreen) {
    Boot(Unlocked);
    Challenge().SetHeadshotCount(9);
    Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
    StartFromTheBriefing();
    ASSERT_TRUE(level::LevelController::Instance());
    // The headshot is reported to the controller directly, with no shot fired, and must come
    // before the mission fails: the fail screen's offer depends on the count having reached ten by
    // then.
    level::LevelController::Instance()->HeadshotScored();
    EXPECT_TRUE(Challenge().HasCompletedChallenge());
    level::EventManager::ThrowEvent(level::EventType::FailMission);
    // The offer stands over the fail screen.
    Game().Wait("HeadshotChallengeCompletePopupUi/Frame/Buttons/StartFreeTrial");
    Game().Seconds(1.5);
    EXPECT_TRUE(Game().Find("LostMission"));
    Game().ExpectText("Your free week of Premium");
    Shot("headshot_complete_failed_level");
    EXPECT_EQ(analytics::LoggedEvents("HeadshotChallengeShowCompletePopup").size(), 1u);
}

// The failed screen stacks its mini cards from the top of its side column, as the level-end screens do.
TEST_F(HeadshotChallengeRun, AFailedLevelWithAHeadshotShowsTheMiniCardAtTheTopOfTheStack) {
    Boot(Unlocked);
    // With one headshot already counted and one scored in the level, the card has to read "2 /
    // 10".
    Challenge().SetHeadshotCount(1);
    // The first popup of the session seen already, the card shows at once.
    HeadshotChallenge::PopupTracker().HasSeenFirstPopupOnSession = true;
    Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
    StartFromTheBriefing();
    ASSERT_TRUE(level::LevelController::Instance());
    level::LevelController::Instance()->HeadshotScored();
    level::EventManager::ThrowEvent(level::EventType::FailMission);
    Game().Wait("HeadshotChallengeCardUi/Card");
    Game().Seconds(2);
    EXPECT_TRUE(Game().Find("LostMission"));
    const Ref<SceneObject> card = Game().Find("HeadshotChallengeCardUi/Card");
    EXPECT_TRUE(card->ActiveInHierarchy());
    // As the only card expected in the column, it takes the start position itself, with no offset
    // for a card above it.
    EXPECT_FLOAT_EQ(card->GetComponent<RectTransform>()->AnchoredPosition().y,
                    menus::MiniCardViewSetup::GetStartPosition(menus::MiniCardPosition::Top));
    EXPECT_EQ(Game().Find("HeadshotChallengeCardUi")->GetComponent<HeadshotChallengeCardUi>()->AmountText(), "2 / 10");
    Shot("headshot_card_failed_level");
}

// The won screen decides on the challenge after it has laid out its cards; the card still stands below the piggy
// bank's.
TEST_F(HeadshotChallengeRun, AWonLevelStacksTheHeadshotCardBelowThePiggyBankCard) {
    Boot({.primaryMissions = 9, .specOpsMissions = 1});
    Challenge().SetHeadshotCount(1);
    // Marking the first popup as seen must happen before the level ends. Otherwise the progress
    // popup would come up first and the card would wait until it was dismissed.
    HeadshotChallenge::PopupTracker().HasSeenFirstPopupOnSession = true;
    WinWithAHeadshot();
    // The new bank's popup opens over the screen.
    Game().Wait("NewPiggyBankPopup/Frame/Buttons/Ok", 10);
    Game().Tap("NewPiggyBankPopup/Frame/Buttons/Ok");
    Game().Wait("HeadshotChallengeCardUi/Card");
    Game().Seconds(1.5);
    // The stacking check skips cards that aren't there, so the bank's card is asserted on its own.
    // Without it, a headshot card alone at the top would satisfy that check.
    ASSERT_TRUE(Game().Find("NewPiggyBankMiniCardWon/Card")) << "a won mission hands out a piggy bank";
    EXPECT_EQ(Game().Find("HeadshotChallengeCardUi")->GetComponent<HeadshotChallengeCardUi>()->AmountText(), "2 / 10");
    ExpectStackedFromTheTop({"NewPiggyBankMiniCardWon/Card", "HeadshotChallengeCardUi/Card"});
    const float piggy =
        Game().Find("NewPiggyBankMiniCardWon/Card")->GetComponent<RectTransform>()->AnchoredPosition().y;
    const float card = Game().Find("HeadshotChallengeCardUi/Card")->GetComponent<RectTransform>()->AnchoredPosition().y;
    // Positions in the column decrease downwards, so the lower card has the smaller y.
    EXPECT_LT(card, piggy) << "the headshot card stands below";
    Shot("headshot_card_won_level");
}

// A failed level's first headshot shows the popup first; the card that follows is placed where the stack puts it.
TEST_F(HeadshotChallengeRun, AFailedLevelsCardShownAfterItsPopupStandsAtTheTopOfTheStack) {
    Boot(Unlocked);
    Challenge().SetHeadshotCount(1);
    Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
    StartFromTheBriefing();
    ASSERT_TRUE(level::LevelController::Instance());
    // The session's popup flag isn't set in this test, unlike in the two before it, so this
    // headshot leads to the progress popup and the card has to follow it.
    level::LevelController::Instance()->HeadshotScored();
    level::EventManager::ThrowEvent(level::EventType::FailMission);
    Game().Wait("HeadshotChallengePopupUi/Frame/Buttons/Ok");
    Game().Seconds(1.5);
    EXPECT_FALSE(Game().Find("HeadshotChallengeCardUi/Card")) << "the card waits for the popup";
    Game().Tap("HeadshotChallengePopupUi/Frame/Buttons/Ok");
    Game().Wait("HeadshotChallengeCardUi/Card");
    Game().Seconds(1.5);
    ExpectStackedFromTheTop({"HeadshotChallengeCardUi/Card"});
}

TEST_F(HeadshotChallengeRun, OnDevicesThatOfferTheGeneralPopupItsClosingStillLeadsToTheLastChance) {
    Boot(Unlocked);
    HeadshotChallengeConfig general;
    general.UseSubscriptionPopupOnComplete = true;
    // Set before the winning shot, since the override decides which popup answers the completed
    // challenge. Only the popup differs: the requirement keeps its default, so nine plus one still
    // completes it.
    HeadshotChallengeConfig::DefaultFactory().Override = general;
    Challenge().SetHeadshotCount(9);
    WinWithAHeadshot();
    Game().Wait("SubscriptionPopup/Frame/Header/Close");
    Game().Seconds(1.5);
    EXPECT_FALSE(Game().Find("HeadshotChallengeCompletePopupUi/Frame/Buttons/StartFreeTrial"))
        << "the general popup in place of the challenge's own";
    Shot("headshot_complete_general_popup");
    Game().Tap("SubscriptionPopup/Frame/Header/Close");
    Game().Wait("HeadshotChallengeLastChancePopup/Frame/Buttons/Lose");
    Game().Seconds(1);
    Game().ExpectText("10 / 10");
}

/// The model without a level: its locks, its count and its save section.
class HeadshotChallengeModel : public GameTest {
protected:
    // Only the application is created, with no game booted, so these tests reach the model through
    // App and move a player's progress with SkipTo.
    void SetUp() override { CreateApp(); }
    void TearDown() override { HeadshotChallengeConfig::DefaultFactory().Override.reset(); }

    static HeadshotChallenge& Challenge() { return App::HeadshotChallenge(); }
};

// Three locks are tried: progress, the timer and any past subscription. The challenge runs only
// with all three open, so the test opens progress and then shuts the subscription lock, which
// stops it and hides its UI.
TEST_F(HeadshotChallengeModel, ItRunsOnlyForANeverSubscribedPlayerPastTheFirstSpecOp) {
    const HeadshotChallenge fresh;
    EXPECT_TRUE(fresh.IsFirstChallenge());
    EXPECT_EQ(fresh.HeadshotCount(), 0);
    EXPECT_TRUE(fresh.IsTimerUnlocked());
    EXPECT_FALSE(Challenge().IsChallengeRunning()) << "a new player is locked by progress";
    // No spec op is given here, so primary missions alone must open the lock, and the edge lies
    // between 7 and 8. With a spec op done, the Unlocked progress used above gets there at 5.
    SkipTo({.primaryMissions = 7});
    EXPECT_FALSE(HeadshotChallenge::IsProgressUnlocked()) << "the top primary mission has number 7";
    SkipTo({.primaryMissions = 8});
    EXPECT_TRUE(HeadshotChallenge::IsProgressUnlocked());
    EXPECT_TRUE(Challenge().IsChallengeRunning());
    App::SubscriptionHistoryTracker().SetHasEverSubscribed(true);
    EXPECT_FALSE(Challenge().IsChallengeRunning());
    EXPECT_TRUE(Challenge().HideChallengeUi());
}

TEST_F(HeadshotChallengeModel, TheCountKeepsWithinTheRequirementAndTheSaveKeepsTheDateToTheSecond) {
    // The setter clamps to the range from 0 to the requirement: 14 becomes 10 and -3 becomes 0.
    Challenge().SetHeadshotCount(14);
    EXPECT_EQ(Challenge().HeadshotCount(), 10);
    Challenge().SetHeadshotCount(-3);
    EXPECT_EQ(Challenge().HeadshotCount(), 0);

    HeadshotChallengeConfig none;
    none.HeadShotsRequired = 0;
    HeadshotChallengeConfig::DefaultFactory().Override = none;
    // With nothing required, the ratio is 0 / 1 = 0 instead of a division by zero, and the
    // challenge still counts as complete because a count of 0 meets a requirement of 0.
    EXPECT_FLOAT_EQ(Challenge().HeadshotCountRatio(), 0) << "divided by one";
    EXPECT_TRUE(Challenge().HasCompletedChallenge());
    HeadshotChallengeConfig negative;
    negative.HeadShotsRequired = -4;
    HeadshotChallengeConfig::DefaultFactory().Override = negative;
    // The upper bound becomes 0 rather than -4, so setting 3 stores 0 and the count never turns
    // negative.
    Challenge().SetHeadshotCount(3);
    EXPECT_EQ(Challenge().HeadshotCount(), 0) << "a negative requirement counts as none";
    // The default requirement has to be back before the count is set to 6 below; under the
    // negative one it would be clamped to 0 and the save check would fail.
    HeadshotChallengeConfig::DefaultFactory().Override.reset();

    // Two refusals set the count of refusals and the next date, which the save keeps to the second.
    Challenge().DenyFreeTrial();
    Challenge().DenyFreeTrial();
    // The count is set after the refusals because a refused trial leaves it at zero.
    Challenge().SetHeadshotCount(6);
    const DateTime next = Challenge().NextChallengeDate();
    // Fractions of a second are dropped from the expected value, as the save doesn't carry them. A
    // date ending in 45.678 seconds comes back as 45, so comparing with the unrounded date would
    // usually fail.
    const DateTime nextToTheSecond(next.Year(), next.Month(), next.Day(), next.Hour(), next.Minute(), next.Second());
    // The save is taken before the second model is built, since a new model starts the shared
    // state afresh, as noted further down.
    const core::SaveValue saved = Challenge().Save(core::SaveDocument());
    HeadshotChallenge loaded;
    loaded.Load(saved, core::SaveDocument());
    EXPECT_EQ(loaded.HeadshotCount(), 6);
    EXPECT_EQ(loaded.DeniedFreeTrialCount(), 2);
    EXPECT_EQ(loaded.NextChallengeDate(), nextToTheSecond);
    // Parts that are no date keep the one there; a section of another kind changes nothing.
    core::SaveObject damaged;
    // Month 13 and day 40 can't form a date. The section also has no count, and the 6 still
    // expected afterwards shows that an absent field leaves the loaded value as it was.
    damaged.Set("NextDate", core::SaveObject().Set("Year", 2025).Set("Month", 13).Set("Day", 40));
    loaded.Load(damaged, core::SaveDocument());
    loaded.Load(core::SaveValue(5), core::SaveDocument());
    EXPECT_EQ(loaded.NextChallengeDate(), nextToTheSecond);
    EXPECT_EQ(loaded.HeadshotCount(), 6);

    // The state is the application's one save info: each new model starts it afresh.
    HeadshotChallenge first;
    first.Load(HeadshotChallenge().Save(core::SaveDocument()), core::SaveDocument());
    EXPECT_TRUE(first.IsFirstChallenge()) << "the minimum date survives";
    // A date set from outside locks the challenge until it comes, and the minimum one makes it a first again.
    first.SetNextChallengeDate(core::AppDateTime::UtcNow() + TimeSpan::FromHours(1));
    // No trial was refused here, so the date alone decides whether this is a first challenge: any
    // date other than the minimum ends that state, and the minimum restores it.
    EXPECT_FALSE(first.IsFirstChallenge());
    EXPECT_FALSE(first.IsTimerUnlocked());
    first.SetNextChallengeDate(DateTime::MinValue());
    EXPECT_TRUE(first.IsFirstChallenge());
    EXPECT_TRUE(first.IsTimerUnlocked());
}

TEST_F(HeadshotChallengeModel, TheStoreEventsCarryTheCounterTheProgressAndTheLocksAsText) {
    // Order matters: showing the store raises the counter to 1, and the attempt that follows
    // reports that same 1 without raising it.
    Challenge().LogAnalyticsShowStore();
    Challenge().LogAnalyticsTryStartFreeTrialFromStore();
    const auto shown = analytics::LoggedEvents("HeadshotChallengeShowStore");
    const auto tried = analytics::LoggedEvents("HeadshotChallengeTryStartFreeTrialFromStore");
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(tried.size(), 1u);
    std::vector<std::string> keys;
    // The keys are gathered in the order they were written and compared as a list, so a reordered
    // parameter fails the test just as a missing or additional one does.
    for (const JsonMember& member : shown[0]["parameters"].Members()) keys.push_back(member.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"userTopRegion", "userTopPrimaryMission", "userTopSpecOps",
                                              "showStoreCount", "deniedFreeTrialCount", "challengeIsProgressLocked",
                                              "challengeIsTimeLocked", "challengeIsPastSubscriptionLocked"}));
    EXPECT_EQ(shown[0]["parameters"]["showStoreCount"].AsString(), "1");
    // Values are sent as text, and booleans with a capital letter, so "true" or a JSON boolean
    // wouldn't match.
    EXPECT_EQ(shown[0]["parameters"]["challengeIsProgressLocked"].AsString(), "True") << "a new player is locked";
    EXPECT_EQ(shown[0]["parameters"]["challengeIsTimeLocked"].AsString(), "False");
    EXPECT_EQ(shown[0]["parameters"]["userTopRegion"].AsString(), "1");
    EXPECT_EQ(tried[0]["parameters"]["showStoreCount"].AsString(), "1") << "the attempt sends the counter unchanged";
}

}  // namespace
}  // namespace karvex::challenges
