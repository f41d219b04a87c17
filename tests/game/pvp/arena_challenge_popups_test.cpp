/*
 * Runs the arena challenge's popups, its tooltip and its flying icons in a live scene by tapping,
 * dragging, pressing keys and letting game time pass. The fixture creates an offline application,
 * shows the UI root and takes the popup factory from it. A test then gets a popup from that
 * factory, shows a resource by its path, or builds plain objects under the root. Objects are often
 * found by their path in the hierarchy, so renaming one in an asset breaks the tests that look for
 * it. Many checks sit close to the start or end of a fade, so their waits depend on the views' own
 * timings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/pvp/arenachallenge/legacy/reward_animations.h"
#include "game/pvp/arenachallenge/views/arena_challenge_popups.h"
#include "game/pvp/arenachallenge/views/round_progress_bar_view.h"
#include "game/pvp/hub/data/pvp_config_service.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

/// The arena challenge's popups, each shown from the popup factory over a bare application.
class ArenaChallengePopups : public GameTest {
protected:
    // The factory is a component somewhere below the root, so the root has to be shown before it
    // can be looked up.
    void SetUp() override {
        CreateApp({.offline = true});
        _root = Game().Show("ui/UiRoot");
        _popups = _root->GetComponentInChildren<ui::PopupFactory>();
    }

    std::string ShownPage() {
        const Ref<SceneObject> pages = Game().Find("ArenaChallengeDetailsPopupView/Frame/Body/Pages");
        // The names of all active pages are joined without a separator. A check for "Rounds"
        // therefore also fails when a second page is left on, or when none is on and the result is
        // empty.
        std::string shown;
        for (const Transform* page : pages->GetTransform().ChildPointers()) {
            if (page->GetSceneObject().ActiveSelf()) shown += page->GetSceneObject().Name();
        }
        return shown;
    }

    Ref<SceneObject> _root;
    Ref<ui::PopupFactory> _popups;
};

/// The diamonds-back tooltip fades in to its own opacity after a second, holds, and is gone after the eighth.
TEST_F(ArenaChallengePopups, TheDiamondsBackTooltipFadesInToItsOwnOpacityAndOutByItself) {
    const Ref<SceneObject> tooltip = Game().Show("pvp/arenachallenge/ArenaChallengeDiamondsBackTooltip");
    const Ref<CanvasGroup> group = tooltip->GetComponent<CanvasGroup>();
    ASSERT_TRUE(group);
    // An opacity other than 1 shows that the view fades back to the group's own value. It must be
    // set before AppearDisappear, which takes the alpha to 0 at once.
    group->SetAlpha(0.6f);
    tooltip->GetComponent<DiamondsBackTooltipView>()->AppearDisappear();
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    Game().Seconds(2.2);
    EXPECT_NEAR(group->Alpha(), 0.6f, 1e-4);
    // This makes 6.2 s in all, still short of the fade-out that begins at 7 s. The next wait leads
    // to 8.4 s, past its end at 8 s.
    Game().Seconds(4);
    EXPECT_NEAR(group->Alpha(), 0.6f, 1e-4);
    Game().Seconds(2.2);
    EXPECT_FALSE(tooltip->ActiveSelf());
}

/// Hidden halfway, as when the tab goes away, and shown again: it shows for its full time again and then goes.
TEST_F(ArenaChallengePopups, TheDiamondsBackTooltipHiddenWhileShowingPlaysItsFadesAgainWhenShown) {
    const Ref<SceneObject> tooltip = Game().Show("pvp/arenachallenge/ArenaChallengeDiamondsBackTooltip");
    const Ref<CanvasGroup> group = tooltip->GetComponent<CanvasGroup>();
    ASSERT_TRUE(group);
    group->SetAlpha(0.6f);
    tooltip->GetComponent<DiamondsBackTooltipView>()->AppearDisappear();
    Game().Seconds(3);
    // At 3 s the fade-in is over and the fade-out still waits. The 10 s spent hidden would carry
    // the old schedule far beyond its end, so a tooltip that kept counting while hidden would not
    // be there afterwards.
    tooltip->SetActive(false);
    Game().Seconds(10);
    tooltip->SetActive(true);
    // Time counts from the second showing: 2.2 s is after the fade-in, 6.2 s is before the
    // fade-out and 8.4 s is after it.
    Game().Seconds(2.2);
    EXPECT_NEAR(group->Alpha(), 0.6f, 1e-4);
    EXPECT_TRUE(tooltip->ActiveSelf());
    Game().Seconds(4);
    EXPECT_TRUE(tooltip->ActiveSelf()) << "the fade-out waits for its whole delay again";
    Game().Seconds(2.2);
    EXPECT_FALSE(tooltip->ActiveSelf());
}

/// A tap on the jackpot round fades a fade-out that has not begun, or has only just begun, out from the start at once;
/// one well under way keeps its own end.
TEST_F(ArenaChallengePopups, ATapFadesTheDiamondsBackTooltipOutAtOnceUnlessItsFadeIsWellUnderWay) {
    struct Case {
        float tapAt;
        float gone;
    };
    // The fade-out starts at 7 s and lasts 1 s.
    for (const Case& each : {Case{3, 4}, Case{7.08f, 8.08f}, Case{7.5f, 8}}) {
        SCOPED_TRACE(each.tapAt);
        const Ref<SceneObject> tooltip = Game().Show("pvp/arenachallenge/ArenaChallengeDiamondsBackTooltip");
        const Ref<DiamondsBackTooltipView> view = tooltip->GetComponent<DiamondsBackTooltipView>();
        tooltip->GetComponent<CanvasGroup>()->SetAlpha(0.6f);
        view->AppearDisappear();
        Game().Seconds(each.tapAt);
        view->DisappearAfterClick();
        // The two checks lie 0.04 s before the expected end and 0.06 s after it. For the tap at
        // 7.08 s the first one falls at 8.04 s, when a fade that had not been started afresh would
        // already be over.
        Game().Seconds(each.gone - each.tapAt - 0.04f);
        EXPECT_TRUE(tooltip->ActiveSelf());
        Game().Seconds(0.1);
        EXPECT_FALSE(tooltip->ActiveSelf());
        Destroy(*tooltip);
    }
}

/// A tap on the tooltip is a tap on the jackpot round it hangs from: the marker reports it, and the tooltip, hearing
/// the marker, fades out at once.
TEST_F(ArenaChallengePopups, ATapOnTheDiamondsBackTooltipIsATapOnTheJackpotMarker) {
    const Ref<SceneObject> marker = Game().Show("pvp/arenachallenge/ArenaChallengeJackpotRoundMarker");
    const Ref<ProgressBarJackpotRoundViewComponent> jackpot =
        marker->GetComponent<ProgressBarJackpotRoundViewComponent>();
    const Ref<SceneObject> tooltip = Game().Show("pvp/arenachallenge/ArenaChallengeDiamondsBackTooltip");
    const Ref<DiamondsBackTooltipView> view = tooltip->GetComponent<DiamondsBackTooltipView>();
    view->Setup(*jackpot, "Diamonds back");
    int clicks = 0;
    // The handler refers to the local `clicks`, so it is unsubscribed by hand before the test
    // returns.
    const Subscription counting = jackpot->Click.Subscribe([&clicks] { ++clicks; });
    view->AppearDisappear();
    // At 2 s the tooltip's own fade-out is still 5 s away, so its being gone 1.1 s after the tap
    // can only be the tap's doing.
    Game().Seconds(2);
    tooltip->GetComponent<Button>()->Click();
    EXPECT_EQ(clicks, 1);
    Game().Seconds(1.1f);
    EXPECT_FALSE(tooltip->ActiveSelf()) << "the tap fades the tooltip out at once";
    marker->GetComponent<Button>()->Click();
    EXPECT_EQ(clicks, 2) << "the marker's own button reports its taps";
    jackpot->Click.Unsubscribe(counting);
}

TEST_F(ArenaChallengePopups, TheRulesTurnOnATapOrALeftSwipeBackOnARightOneAndOpenOnTheFirstPage) {
    const Ref<ArenaChallengeDetailsPopupView> details = _popups->Get<ArenaChallengeDetailsPopupView>();
    details->Show();
    Game().Seconds(0.6);
    EXPECT_EQ(ShownPage(), "Rounds");
    const std::string pages = "ArenaChallengeDetailsPopupView/Frame/Body/Pages";
    struct Step {
        const char* gesture;
        const char* page;
    };
    // Each step starts from the page the one before it left, so the order matters. Both ends wrap
    // around: a right swipe on Rounds leads to Jackpot, and a tap on Jackpot leads to Rounds
    // again.
    for (const auto& [gesture, page] : {Step{"tap", "Continues"}, Step{"left", "Bonus"}, Step{"right", "Continues"},
                                        Step{"right", "Rounds"}, Step{"right", "Jackpot"}, Step{"tap", "Rounds"}}) {
        if (std::string(gesture) == "tap") {
            Game().Tap(pages);
        } else {
            // Only the sign of x tells the swipes apart: -160 turns to the next page and 160 to
            // the one before.
            Game().Drag(pages, {std::string(gesture) == "left" ? -160.0f : 160.0f, 0});
        }
        Game().Frames(2);
        EXPECT_EQ(ShownPage(), page) << "after a " << gesture;
    }
    // The steps ended on Rounds, so two presses of the button pass Continues and stop at Bonus,
    // just as two taps on the page would.
    Game().Tap("ArenaChallengeDetailsPopupView/Frame/Buttons/Next");
    Game().Tap("ArenaChallengeDetailsPopupView/Frame/Buttons/Next");
    EXPECT_EQ(ShownPage(), "Bonus");
    // The popup is closed on Bonus, so one that remembered its page would open there again and
    // fail the last check.
    details->Dismiss();
    Game().Seconds(0.6);
    details->Show();
    Game().Seconds(0.6);
    EXPECT_EQ(ShownPage(), "Rounds") << "each opening starts on the first page";
}

TEST_F(ArenaChallengePopups, ThePrizeTablesPictureIsTheNewerHubsOnlyWhileTheServerRunsIt) {
    // The service outlives a pass, so the second one turns on a switch that the first left off. A
    // popup picture fixed by the first answer would fail here.
    for (const bool revamp : {false, true}) {
        SCOPED_TRACE(revamp ? "newer hub" : "older arena");
        // The app here is offline: the server's answer is handed to the service.
        auto& service = App::ServicesProvider().GetPvpInfoService().GetPvpConfigService();
        GetConfigResponse switches;
        switches.pvpRevamp.enabled = revamp;
        // The adapter's first argument says whether the answer is accepted. A dynamic_cast to a
        // reference throws when the object is of another type, so the test would end here instead
        // of going on with an unset switch.
        dynamic_cast<PvpConfigService&>(service).HandleConfigResponse(ConfigResponseAdapter(true, switches));
        ASSERT_EQ(service.Enabled(), revamp);
        // A refused answer changes nothing.
        switches.pvpRevamp.enabled = !revamp;
        // The refused answer carries the opposite switch, so a service that read it anyway would
        // flip Enabled and fail the assertion after it.
        dynamic_cast<PvpConfigService&>(service).HandleConfigResponse(ConfigResponseAdapter(false, switches));
        ASSERT_EQ(service.Enabled(), revamp);
        // A new instance, since the picture is chosen as the popup is made.
        const Ref<SceneObject> popup =
            Instantiate(Resources::Load<SceneObject>("pvp/arenachallenge/ArenaChallengeDetailsPopupView"));
        popup->GetTransform().SetParent(&_root->GetTransform(), false);
        Game().Frames(1);
        const Ref<Image> table =
            popup->GetTransform().Find("Frame/Body/Pages/Prizes/Table")->GetSceneObject().GetComponent<Image>();
        // The name is read through the texture, so an image without one must stop the test first.
        ASSERT_TRUE(table->GetTexture());
        EXPECT_EQ(table->GetTexture()->Name(),
                  revamp ? "ArenaChallengePrizesInformationRevamp" : "ArenaChallengePrizesInformation");
        Destroy(*popup);
    }
}

TEST_F(ArenaChallengePopups, TheCongratulationsFadeTheirBodyInAtEveryShowingAndTheBackKeyLeavesThemUp) {
    const Ref<ArenaChallengeCongratulationsView> congratulations = _popups->Get<ArenaChallengeCongratulationsView>();
    const auto bodyAlpha = [this] {
        const Ref<SceneObject> body = Game().Find("ArenaChallengeCongratulationsView/Frame/Body");
        const Ref<CanvasGroup> group = body ? body->GetComponent<CanvasGroup>() : Ref<CanvasGroup>();
        // A missing body or group gives -1. Without the check for at least 0 further down, that
        // value would pass as a body that has just begun to fade in.
        return group ? group->Alpha() : -1.0F;
    };
    // The same instance is shown twice. A fade that ran only the first time would leave the body
    // at full opacity, and the check two frames into the second showing would fail.
    for (int showing = 1; showing <= 2; ++showing) {
        congratulations->Show();
        Game().Frames(2);
        EXPECT_LT(bodyAlpha(), 0.5F) << "showing " << showing;
        EXPECT_GE(bodyAlpha(), 0.0F) << "showing " << showing;
        Game().Seconds(1);
        EXPECT_FLOAT_EQ(bodyAlpha(), 1.0F) << "showing " << showing;
        if (showing == 1) {
            Game().PressKey(Key::Escape);
            Game().Seconds(0.5);
            EXPECT_TRUE(Game().Find("ArenaChallengeCongratulationsView/Frame")) << "only its button leads on";
            congratulations->Dismiss();
            // The second showing has to start from a closed popup, so the frame must be gone
            // before the loop goes round.
            Game().ExpectGone("ArenaChallengeCongratulationsView/Frame", 5);
        }
    }
}

TEST_F(ArenaChallengePopups, TheBossFadesHisWordOutOnceBeforeShowingWhatTheFreeContinueIsWorth) {
    const Ref<ArenaChallengeBossDontLosePrizesPopupView> boss =
        _popups->Get<ArenaChallengeBossDontLosePrizesPopupView>();
    // The amount is set before the popup opens and has to survive the opening. Diamonds are
    // displayed ten to one, so 20 reads as "200" below.
    boss->SetFreeDiamondsLabel(20);
    boss->Show();
    Game().Seconds(0.6);
    const std::string first = "ArenaChallengeBossDontLosePrizesPopupView/Frame/Body/First";
    const std::string last = "ArenaChallengeBossDontLosePrizesPopupView/Frame/Body/Last";
    // A body that is not on is not found by its path, so these lookups tell which of the two is
    // up.
    EXPECT_TRUE(Game().Find(first));
    EXPECT_FALSE(Game().Find(last));
    Game().Tap(first);
    Game().Frames(2);
    EXPECT_TRUE(Game().Find(first)) << "the word fades out before the last body comes";
    Game().Seconds(0.5);
    EXPECT_FALSE(Game().Find(first));
    ASSERT_TRUE(Game().Find(last));
    EXPECT_EQ(Game().Find(last + "/Free/Amount/Label")->GetComponent<Label>()->Text(), "200");
    // The change is called directly, since the first body is gone and can no longer be tapped.
    // Running it again must neither hide the last body nor bring the first one back.
    boss->ChangeToContainerBodyLast();
    Game().Seconds(0.5);
    EXPECT_TRUE(Game().Find(last)) << "a second change leaves the last body";
    EXPECT_FALSE(Game().Find(first));
}

TEST_F(ArenaChallengePopups, TheFreeContinuesFramePulsesAroundTheContinueButtonWithoutDarkeningIt) {
    const Ref<ArenaChallengeFailedPopupView> failed = _popups->Get<ArenaChallengeFailedPopupView>();
    failed->UpdateView({.DiamondsBackQuantity = 40, .ContinueCost = 20});
    failed->Show();
    Game().Seconds(0.6);
    failed->HighlightButtonContinue();
    const Ref<SceneObject> highlight = Game().Find("ArenaChallengeFailedPopupView/Continue/Highlight");
    ASSERT_TRUE(highlight);
    const std::vector<Ref<Image>> frames = highlight->GetComponentsInChildren<Image>();
    // With no images in the highlight the loop below would check nothing and still pass.
    ASSERT_FALSE(frames.empty());
    // Through a whole pulse the frame's fill stays clear: only its border is drawn over the button.
    for (int step = 0; step < 12; ++step) {
        // Twelve steps of 0.1 s follow the pulse for 1.2 s. The alpha must be exactly 0 at each of
        // them, since even a faint fill would darken the button.
        Game().Seconds(0.1);
        for (const Ref<Image>& frame : frames) EXPECT_EQ(frame->Alpha(), 0) << "at " << step * 0.1 << " s";
    }
    Game().Screenshot("/tmp/arena_challenge_failed_highlight.png");
}

/// After a continue the diamonds fly from the continue's price to the diamonds back, one after the other; the popup
/// closes once the count is over, and the continue's footer, lit by the boss, is off again at the next showing.
TEST_F(ArenaChallengePopups, AContinuesDiamondsFlyFromItsPriceToTheDiamondsBackAndThePopupClosesAfterTheCount) {
    const Ref<ArenaChallengeFailedPopupView> failed = _popups->Get<ArenaChallengeFailedPopupView>();
    failed->UpdateView({.DiamondsBackQuantity = 40, .ContinueCost = 20});
    failed->Show();
    Game().Seconds(0.6);
    EXPECT_FALSE(Game().Find("ArenaChallengeFailedPopupView/Continue/Footer"));
    failed->HighlightButtonContinue();
    const Ref<SceneObject> footer = Game().Find("ArenaChallengeFailedPopupView/Continue/Footer");
    ASSERT_TRUE(footer);

    // Passing `true` takes in inactive objects as well, so the diamonds are found whether or not
    // they are switched on before they fly.
    const std::vector<Ref<ArenaChallengeUiMovementAnimation>> diamonds =
        failed->GetComponentsInChildren<ArenaChallengeUiMovementAnimation>(true);
    ASSERT_EQ(diamonds.size(), 3u);
    const Ref<SceneObject> target = Game().Find("ArenaChallengeFailedPopupView/Completion/Back/Icon");
    ASSERT_TRUE(target);
    failed->RevampPlayDiamondsAnimation();
    // Half a second in, all three must be flying together: the last one has set off and the first
    // has not landed yet.
    Game().Seconds(0.5);
    Game().Screenshot("/tmp/arena_challenge_failed_diamonds.png");
    for (const Ref<ArenaChallengeUiMovementAnimation>& diamond : diamonds) {
        EXPECT_TRUE(diamond->GetSceneObject().ActiveInHierarchy());
        EXPECT_TRUE(diamond->IsRunning()) << diamond->GetSceneObject().Name();
    }
    // The flights are watched until none runs instead of being given a fixed time, so a small
    // change in their delays does not break the checks on where they land.
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            return std::none_of(diamonds.begin(), diamonds.end(),
                                [](const auto& diamond) { return diamond->IsRunning(); });
        },
        5));
    // The diamonds-back row lays itself out again as its count grows, so a diamond lands where the icon stood then.
    const Ref<SceneObject> source = Game().Find("ArenaChallengeFailedPopupView/Continue/Currency");
    ASSERT_TRUE(source);
    // The landing is judged against the length of the way: over a way of 500 a diamond must stop
    // within 100 of the icon. The way has to be longer than 100 first, or a diamond that hardly
    // moved could seem to have arrived.
    const float way = Vector3::Distance(source->GetTransform().Position(), target->GetTransform().Position());
    ASSERT_GT(way, 100.0f);
    for (const Ref<ArenaChallengeUiMovementAnimation>& diamond : diamonds) {
        EXPECT_LT(Vector3::Distance(diamond->GetTransform().Position(), target->GetTransform().Position()), way / 5)
            << diamond->GetSceneObject().Name() << " lands on the diamonds back";
    }
    ASSERT_TRUE(Game().RunUntil([&] { return !failed->IsShowing(); }, 5)) << "the count's end closes the popup";
    for (const Ref<ArenaChallengeUiMovementAnimation>& diamond : diamonds)
        EXPECT_FALSE(diamond->GetSceneObject().ActiveInHierarchy());

    failed->Show();
    Game().Seconds(0.6);
    // The reference taken while the footer was lit is used here, because a footer that is off is
    // not found by its path.
    EXPECT_FALSE(footer->ActiveSelf());
}

TEST_F(ArenaChallengePopups, AWonRoundsFlightWithNowhereToGoLandsAtOnceAndItsGroupStillFinishes) {
    SceneObject& group = SceneObject::Create("Rewards", _root->GetTransform());
    for (const char* name : {"First", "Second"}) {
        // The icons get a rect and the movement component but no destiny, so the group has two
        // flights that cannot go anywhere.
        SceneObject& icon = SceneObject::Create(name, group.GetTransform());
        icon.AddComponent<RectTransform>();
        icon.AddComponent<ArenaChallengeUiMovementAnimation>();
    }
    ArenaChallengeWinRoundRewardAnimation& rewards = group.AddComponent<ArenaChallengeWinRoundRewardAnimation>();
    Tracked listener;
    int finished = 0;
    rewards.OnFinish.Subscribe(&listener, [&] { ++finished; });
    // No source and no target, as a round's layout without its prize icon gives.
    rewards.PlayForward(2);
    ASSERT_TRUE(Game().RunUntil([&] { return finished > 0; }, 3)) << "the group ends, so the tab takes touches again";
    // Two flights end, but the group tells its end once and not once for each icon.
    EXPECT_EQ(finished, 1);
    for (const Ref<ArenaChallengeUiMovementAnimation>& icon : rewards.MovementAnimations())
        EXPECT_FALSE(icon->IsRunning());
}

/// A flight's delays are waits of game time, and a wait of none lasts until the next frame: the icon sets off then, and
/// its landing is told a frame after it reaches the target.
TEST_F(ArenaChallengePopups, AFlightWithoutDelaysSetsOffAndLandsAtTheNextFrame) {
    // Makes a 40 by 40 widget under the root. With From at -200 and To at 200 the icon has 400
    // units to cover, enough to be seen in flight before it lands.
    const auto widget = [this](const char* name, Vector2 position) {
        SceneObject& object = SceneObject::Create(name, _root->GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetSizeDelta({40, 40});
        rect.SetAnchoredPosition(position);
        return Ref(&rect);
    };
    const Ref<RectTransform> from = widget("From", {-200, 0});
    const Ref<RectTransform> to = widget("To", {200, 0});
    SceneObject& icon = SceneObject::Create("Icon", _root->GetTransform());
    icon.AddComponent<RectTransform>().SetSizeDelta({40, 40});
    ArenaChallengeUiMovementAnimation& flight = icon.AddComponent<ArenaChallengeUiMovementAnimation>();
    Tracked listener;
    int landed = 0;
    flight.OnFinish.Subscribe(&listener, [&] { ++landed; });
    // The new widgets get one frame in the scene before the flight is given them as its ends.
    Game().Frames(1);

    flight.SetAnimationDestiny(from, to);
    flight.PlayForward();
    EXPECT_FALSE(flight.IsRunning()) << "the start waits for the next frame";
    Game().Frames(1);
    EXPECT_TRUE(flight.IsRunning());
    // The wait stops in the very frame that brings the icon within 0.01 of its target. Waiting any
    // longer would let the landing be told and spoil the check that it has not been.
    ASSERT_TRUE(Game().RunUntil(
        [&] { return Vector3::Distance(icon.GetTransform().Position(), to->GetTransform().Position()) < 0.01f; }, 3));
    EXPECT_EQ(landed, 0) << "the landing waits for the next frame too";
    Game().Frames(1);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(flight.IsRunning());
}

TEST_F(ArenaChallengePopups, TheFailedPopupGivesEachPanelItsShareOfTheRecordInDisplayedDiamonds) {
    const Ref<ArenaChallengeFailedPopupView> failed = _popups->Get<ArenaChallengeFailedPopupView>();
    // The run's first loss, whose continue is free: its button still names what that continue is worth.
    failed->IsFirstRoundLose = true;
    // The amounts differ from one another so that a text can be traced to its field: 7,890 can
    // only be the reachable tokens, 70 the gathered ones and 3 the weapons.
    failed->UpdateView({.MaxWeaponTier = 24,
                        .DiamondsBackQuantity = 40,
                        .ContinueCost = 20,
                        .MaxReachableCoinReward = 123456,
                        .MaxReachableTokenReward = 7890,
                        .WeaponRewardCount = 3,
                        .AccumulatedCoins = 5000,
                        .AccumulatedTokens = 70});
    failed->Show();
    Game().Seconds(0.6);
    const Ref<ArenaChallengeCompletionPrizesView> completion =
        failed->GetComponentInChildren<ArenaChallengeCompletionPrizesView>();
    const Ref<ArenaChallengeAccumulatedPrizesView> accumulated =
        failed->GetComponentInChildren<ArenaChallengeAccumulatedPrizesView>();
    // Both panels are dereferenced below, so a popup without one of them must stop the test here.
    ASSERT_TRUE(completion && accumulated);
    const auto texts = [](const Component& panel) {
        std::string all = "|";
        // A bar on both sides of each text makes whole labels searchable: "|70|" matches a label
        // that reads 70, but not one that reads 700 or 7,890.
        for (const Ref<Label>& label : panel.GetComponentsInChildren<Label>()) all += label->Text() + "|";
        return all;
    };
    const std::string completionTexts = texts(*completion);
    // The 40 diamonds back appear as 400, in bold and again after the plus sign, and the bar at
    // the end shows that nothing follows them in the label.
    EXPECT_NE(completionTexts.find("[b]400[/b] + 400|"), std::string::npos) << completionTexts;
    EXPECT_NE(completionTexts.find("TIER 24"), std::string::npos) << completionTexts;
    EXPECT_NE(completionTexts.find("7,890|"), std::string::npos) << completionTexts;
    const std::string accumulatedTexts = texts(*accumulated);
    EXPECT_NE(accumulatedTexts.find("|3|"), std::string::npos) << accumulatedTexts;
    EXPECT_NE(accumulatedTexts.find("|70|"), std::string::npos) << accumulatedTexts;
    EXPECT_EQ(accumulatedTexts.find("7,890"), std::string::npos) << "the reachable tokens stay on the completion panel";
    // The cost of 20 is displayed as 200 although this continue is free.
    EXPECT_EQ(failed->GetTransform().Find("Frame/Buttons/Continue/Label")->GetComponent<Label>()->Text(), "200");
}

TEST_F(ArenaChallengePopups, TheFailedPopupIsSmallWithTheRunsPrizesInItsMiddleOnceTheChallengeWasWon) {
    const Ref<ArenaChallengeFailedPopupView> failed = _popups->Get<ArenaChallengeFailedPopupView>();
    const auto frame = [&] {
        return failed->GetTransform().Find("Frame")->GetSceneObject().GetComponent<RectTransform>();
    };
    const auto prizes = [&] {
        return failed->GetTransform().Find("Frame/Body/Panels/Left")->GetSceneObject().GetComponent<RectTransform>();
    };
    struct Case {
        bool won;
        float frameWidth;
        float prizesShare;
        bool completionShown;
    };
    // The last case repeats the first on the same instance, so the small layout of a won challenge
    // has to be undone and not merely left unused.
    for (const Case& c : {Case{false, 900, 0.5F, true}, Case{true, 600, 1, false}, Case{false, 900, 0.5F, true}}) {
        // The flag is set while the popup is closed, and the showing that follows has to take the
        // layout from it.
        failed->PlayerAlreadyWonChallenge = c.won;
        failed->Show();
        Game().Seconds(0.6);
        // getenv gives null when the variable is not set, so a run without it takes no picture
        // here.
        if (const char* folder = std::getenv("KARVEX_SHOTS"); folder && c.won)
            Game().Screenshot(std::string(folder) + "/arena_challenge_failed_won.png");
        EXPECT_FLOAT_EQ(frame()->Width(), c.frameWidth) << c.won;
        // The distance between the anchors is the panel's share of its parent's width: 0.5 is half
        // of it and 1 the whole.
        EXPECT_FLOAT_EQ(prizes()->AnchorMax().x - prizes()->AnchorMin().x, c.prizesShare) << c.won;
        // In the won case the completion panel is off, so the lookup must include inactive
        // objects. Otherwise there would be nothing to ask for its state.
        EXPECT_EQ(
            failed->GetComponentInChildren<ArenaChallengeCompletionPrizesView>(true)->GetSceneObject().ActiveSelf(),
            c.completionShown)
            << c.won;
        failed->Dismiss();
        Game().Seconds(0.6);
    }
}

}  // namespace
}  // namespace karvex::pvp
