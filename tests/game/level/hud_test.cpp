#include "game/level/hud/hud.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "game/challenges/tournament/tournament_in_game_controller.h"
#include "game/level/hud/hud_controls.h"
#include "game/level/hud/hud_messages.h"
#include "game/level/hud/hud_warnings.h"
#include "game/level/hud/kill_bar.h"
#include "game/level/screens/hud_screen.h"
#include "game/level/scripting/target_counter.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/level/scripting/timers.h"
#include "level_fixture.h"

namespace karvex::level {
namespace {

using Hud = LevelTest;

TEST_F(Hud, ShowsOneTutorialMessageAtATimeAndScopeMessagesOnlyInTheScope) {
    HUDMessages& messages = Spawn<HUDMessages>(R"({"base": "level/hud/Messages"})");
    Step();
    const auto isScopeMessage = [](TutorialMessage message) {
        switch (message) {
            case TutorialMessage::Shoot:
            case TutorialMessage::ShootMouse:
            case TutorialMessage::ShootTouch:
            case TutorialMessage::Distance:
            case TutorialMessage::DistanceOffset:
            case TutorialMessage::Wind:
            case TutorialMessage::WindOffset:
            case TutorialMessage::HoldBreathStart:
            case TutorialMessage::HoldBreathMinTime:
            case TutorialMessage::HoldBreathMaxTime: return true;
            default: return false;
        }
    };
    const std::vector<TutorialMessage> all = EnumValues<TutorialMessage>();
    for (const TutorialMessage shown : all) {
        messages.ShowTutorial(shown);
        for (const TutorialMessage other : all) {
            // Nobody aims through a scope here, so a scope message waits, hidden.
            EXPECT_EQ(messages.IsShowing(other), other == shown && !isScopeMessage(shown))
                << EnumName(shown) << " shown, " << EnumName(other) << " seen";
        }
    }
    messages.CloseTutorials();
    for (const TutorialMessage message : all) EXPECT_FALSE(messages.IsShowing(message)) << EnumName(message);
}

TEST_F(Hud, OffersAShowForEveryMessageOfThePanel) {
    HUDMessages& messages = Spawn<HUDMessages>(R"({"base": "level/hud/Messages"})");
    Step();
    using Show = void (HUDMessages::*)();
    const std::vector<std::pair<Show, TutorialMessage>> shows{
        {&HUDMessages::ShowMovementMouseTutorial, TutorialMessage::MovementMouse},
        {&HUDMessages::ShowZoom2Tutorial, TutorialMessage::Zoom2},
        {&HUDMessages::ShowZoomMouseWheelTutorial, TutorialMessage::ZoomMouseWheel},
        {&HUDMessages::ShowZoomSliderTutorial, TutorialMessage::ZoomSlider},
    };
    for (const auto& [show, message] : shows) {
        (messages.*show)();
        EXPECT_TRUE(messages.IsShowing(message)) << EnumName(message);
        EXPECT_EQ(messages.IsShowingZoomSliderTutorial(), message == TutorialMessage::ZoomSlider) << EnumName(message);
    }
    // A scope message: switched on, and kept hidden while nobody aims.
    messages.ShowShootMouseTutorial();
    EXPECT_FALSE(messages.IsShowing(TutorialMessage::ShootMouse));
    EXPECT_FALSE(messages.IsShowing(TutorialMessage::ZoomSlider));
}

TEST_F(Hud, AnAnimatedMessageHiddenAgainWhileHidingStillGoesAway) {
    SceneObject& message = Spawn(R"({"TweennedZoomTutorialMessageToggler": {"tweeners": ["Quick", "Slow"]},
        "children": {"Quick": {"TweenScale": {"duration": 0.1}}, "Slow": {"TweenScale": {"duration": 0.6}}}})");
    Step();
    auto& toggler = *message.GetComponent<TweennedZoomTutorialMessageToggler>();
    for (const Ref<Tweener>& tween : message.GetComponentsInChildren<Tweener>(true)) tween->SetFactor(1);

    toggler.SetIsEnabled(false);  // Nobody aims here: the message takes its way out.
    StepSeconds(0.3F);
    ASSERT_TRUE(message.ActiveSelf()) << "the slow tween is still playing";
    toggler.SetIsEnabled(false);  // Again, after the quick tween has ended.
    StepSeconds(1);
    EXPECT_FALSE(message.ActiveSelf());
}

// A show while the animation plays lets it go on; its end rewinds and stops both tweens for the next show.
TEST_F(Hud, AHeadshotCelebrationPlaysOnceAShowAndHidesAtItsEnd) {
    SceneObject& celebration = Spawn(R"({"base": "level/hud/HeadshotCelebration"})");
    Step();
    ASSERT_FALSE(celebration.ActiveSelf());
    const Ref<Tweener> alpha = celebration.GetComponent<Tweener>();
    const Ref<Tweener> colour = celebration.GetTransform().FindDescendant("Text")->GetComponent<Tweener>();

    celebration.SetActive(true);
    StepSeconds(1);
    EXPECT_TRUE(alpha->Enabled());
    EXPECT_FLOAT_EQ(colour->Factor(), 1) << "the colour has arrived";
    celebration.SetActive(true);  // A second headshot meanwhile.
    StepSeconds(0.8F);
    EXPECT_FALSE(celebration.ActiveSelf()) << "the first show's animation has ended";
    for (const Ref<Tweener>& tween : {alpha, colour}) {
        EXPECT_FALSE(tween->Enabled());
        EXPECT_FLOAT_EQ(tween->Factor(), 0);
    }

    celebration.SetActive(true);
    StepSeconds(0.2F);
    EXPECT_TRUE(colour->Enabled());
    EXPECT_GT(colour->Factor(), 0);
    EXPECT_LT(colour->Factor(), 1);
}

TEST_F(Hud, ShowsTheNewestWarningAndHoldsSpottedUntilNoneIsLeft) {
    using enum WarningType;
    HUDWarnings& warnings = Spawn<HUDWarnings>(R"({"base": "level/hud/Warnings"})");
    Step();
    const auto shown = [&] {
        std::vector<std::string> active;
        for (const char* name : {"Running", "Missed", "Body", "Kill", "Damage", "Spotted"}) {
            for (const Ref<Transform>& child : warnings.GetTransform().Children()) {
                if (child->GetSceneObject().Name() == name && child->GetSceneObject().ActiveSelf())
                    active.push_back(name);
            }
        }
        return active;
    };
    using Shown = std::vector<std::string>;
    EXPECT_EQ(shown(), Shown{});
    AudioSource& audio = *warnings.GetComponent<AudioSource>();
    const Ref<AudioClip> caution = Resources::Load<AudioClip>("Sounds/tick");
    const Ref<AudioClip> danger = Resources::Load<AudioClip>("Sounds/heartbeat");

    warnings.AddWarning(CautionMissed, 1);
    EXPECT_TRUE(audio.IsPlaying(*caution));
    warnings.AddWarning(CautionBody, 2);
    EXPECT_EQ(shown(), Shown{"Body"});
    warnings.AddWarning(CautionKill, 1);  // An older one changes, but stays behind the newest.
    EXPECT_EQ(shown(), Shown{"Body"});
    warnings.AddWarning(CautionDamage, 2);
    EXPECT_EQ(shown(), Shown{"Damage"});
    warnings.RemoveWarning(7);
    EXPECT_EQ(shown(), Shown{"Damage"});

    audio.Stop();
    warnings.RemoveWarning(7);  // Unknown, and still a refresh with its sound.
    EXPECT_TRUE(audio.IsPlaying(*caution));

    audio.Stop();
    warnings.AddWarning(Spotted, 3);
    EXPECT_TRUE(audio.IsPlaying(*danger));
    warnings.AddWarning(CautionRunning, 4);
    warnings.RemoveWarning(3);
    EXPECT_EQ(shown(), Shown{"Spotted"});
    EXPECT_EQ(warnings.CurrentWarning(), Spotted);
    EXPECT_FALSE(audio.IsPlaying(*caution)) << "a spotted warning holds silently";
    for (const int id : {1, 2}) warnings.RemoveWarning(id);
    EXPECT_EQ(shown(), Shown{"Spotted"});
    warnings.RemoveWarning(4);
    EXPECT_EQ(shown(), Shown{});
    EXPECT_FALSE(audio.IsPlaying()) << "no warning left stops the sound";
    warnings.AddWarning(CautionRunning, 6);
    EXPECT_EQ(shown(), Shown{"Running"});
}

// Shown outside a mission, the HUD follows nothing: its zoom drag area is heard only once a level runs.
TEST_F(Hud, TheZoomDragAreaIsHeardOnlyWhenALevelRuns) {
    for (const bool hasLevel : {false, true}) {
        if (hasLevel) Begin();
        HUD& hud = Spawn<HUD>(R"({"base": "level/hud/HUD"})");
        Step();
        hud.Dismiss(true);
        Step();
        hud.Show();
        Step();
        hud.ZoomInputListener()->OnMove(0.25F);
        EXPECT_FLOAT_EQ(hud.CurrentZoom(), hasLevel ? 0.25F : 0) << (hasLevel ? "with a level" : "without a level");
        Destroy(hud.GetSceneObject());
        Step();
    }
}

// A drag over the whole area is the whole zoom range; a drag beyond an end must come back by as much before the zoom
// moves again.
TEST_F(Hud, AZoomDragPastAnEndMovesTheZoomOnlyOnceTheOvershootIsUndone) {
    Begin();
    HUD& hud = Spawn<HUD>(R"({"base": "level/hud/HUD"})");
    Step();
    hud.Dismiss(true);
    Step();
    hud.Show();
    Step();
    ZoomInputListener& area = *hud.ZoomInputListener();
    // The slider's track is the area whose height is the whole range.
    const Rect rect =
        hud.ZoomSlider()->GetTransform().FindDescendant("Track")->GetComponent<RectTransform>()->ScreenRect();
    ASSERT_GT(rect.height, 0);
    const float x = rect.x + rect.width / 2;
    float y = rect.y + rect.height / 2;
    const auto dragBy = [&](float share) {
        y += share * rect.height;
        area.OnDrag({.position = {x, y}});
    };

    hud.ChangeZoomValue(0.5F);
    area.OnPointerDown({.position = {x, y}});
    dragBy(0.25F);
    EXPECT_NEAR(hud.CurrentZoom(), 0.75F, 1e-4F);

    hud.ChangeZoomValue(1);
    dragBy(0.25F);  // beyond the top
    dragBy(-0.125F);
    EXPECT_FLOAT_EQ(hud.CurrentZoom(), 1);
    dragBy(-0.25F);  // back past the top: the step that undoes the overshoot is absorbed whole
    EXPECT_FLOAT_EQ(hud.CurrentZoom(), 1);
    dragBy(-0.25F);
    EXPECT_NEAR(hud.CurrentZoom(), 0.75F, 1e-4F);
}

// Each timer and counter feeds its own class's event, and the HUD shows each on its line while it is up: the count
// of a counter and the time of a headshot goal below, the rest above.
TEST_F(Hud, EveryTimerAndCounterReachesItsLineWhileTheHudIsUp) {
    HUD& hud = Spawn<HUD>(R"({"base": "level/hud/HUD"})");
    Step();
    const auto controller = std::make_shared<HUDViewController>(&hud, true);
    const auto text = [&](const char* group, const char* label) {
        return hud.GetTransform().FindDescendant(group)->FindDescendant(label)->GetComponent<Label>()->Text();
    };
    const struct {
        const char* name;
        CaptionEvent& event;
        bool top;
    } feeds[] = {
        {"counter's time", TargetCounter::OnTimerUpdate(), true},
        {"headshots left", HeadShooterMissionConfig::OnHeadshotsCountUpdate(), true},
        {"plain spawner's count", TimedSpawner500::OnSpawnLeftCountUpdate(), true},
        {"spawner's count", TimedSpawner::OnCountUpdate(), true},
        {"random timer", RandomTimedEventThrower::RandomTimedEvent::OnTimerUpdate(), true},
        {"timed action", TimedAction::TimedActionElement::OnTimerUpdate(), true},
        {"event timer", TimedEventThrower::TimedEvent::OnTimerUpdate(), true},
        {"targets left", TargetCounter::OnCountUpdate(), false},
        {"headshot goal's time", HeadShooterMissionConfig::OnTimerUpdate(), false},
        {"tournament's time", challenges::TournamentInGameController::OnTimerUpdate(), false},
    };
    controller->OnPresent();
    int value = 0;
    for (const auto& feed : feeds) {
        const std::string shown = std::to_string(++value);
        feed.event("CaptionKey", shown);
        EXPECT_EQ(text(feed.top ? "TopInfo" : "BottomInfo", "Value"), shown) << feed.name;
        EXPECT_EQ(text(feed.top ? "TopInfo" : "BottomInfo", "Caption"), "CaptionKey") << feed.name;
    }
    controller->OnDismiss();
    for (const auto& feed : feeds) {
        feed.event("CaptionKey", "after");
        EXPECT_NE(text(feed.top ? "TopInfo" : "BottomInfo", "Value"), "after") << feed.name << " once dismissed";
    }
}

// The photo group comes back after blocked input only when the mission has put a photo in it.
TEST_F(Hud, BlockedInputHidesThePhotoOnlyWhenOneIsShown) {
    HUD& hud = Spawn<HUD>(R"({"base": "level/hud/HUD"})");
    Step();
    hud.SetHudDefaults();
    SceneObject& photo = hud.GetTransform().FindDescendant("Photo")->GetSceneObject();
    for (const bool block : {true, false}) {
        hud.SetBlockInput(block);
        EXPECT_FALSE(photo.ActiveSelf()) << "no photo, input blocked: " << block;
    }
    // The mission hands over the photo's material; the image shows that material's picture.
    const Ref<Material> material = Material::Create("Unlit");
    material->SetMainTexture(&Texture::White());
    hud.ShowPhoto(material, false);
    EXPECT_EQ(photo.GetTransform().FindDescendant("Portrait")->GetComponent<Image>()->GetTexture(), &Texture::White());
    for (const bool block : {true, false}) {
        hud.SetBlockInput(block);
        EXPECT_EQ(photo.ActiveSelf(), !block) << "a photo, input blocked: " << block;
    }
}

// A reload says so on the message panel while it runs, and changes nothing of the zoom slider, which stays shown and
// as opaque as before.
TEST_F(Hud, AReloadShowsItsWarningWhileItRunsAndLeavesTheZoomSliderAsItIs) {
    HUD& hud = Spawn<HUD>(R"({"base": "level/hud/HUD"})");
    Step();
    hud.SetHudDefaults();
    const SceneObject& warning = hud.Messages()->GetTransform().FindDescendant("Reloading")->GetSceneObject();
    SceneObject& slider = hud.ZoomSlider()->GetSceneObject();
    const auto opacity = [&slider] {
        float alpha = 1;
        for (const Ref<CanvasGroup>& group : slider.GetComponentsInParent<CanvasGroup>(true)) alpha *= group->Alpha();
        return alpha;
    };
    const float shownOpacity = opacity();
    ASSERT_FALSE(warning.ActiveSelf());

    hud.OnStartReloading();
    EXPECT_TRUE(warning.ActiveSelf());
    EXPECT_TRUE(slider.ActiveSelf());
    EXPECT_FLOAT_EQ(opacity(), shownOpacity) << "while reloading";
    hud.OnEndReloading();
    EXPECT_FALSE(warning.ActiveSelf());
    EXPECT_FLOAT_EQ(opacity(), shownOpacity) << "after the reload";
}

// The bottom line is the HUD's to leave out: without its labels the bottom captions are ignored, and without its group
// they are written with no group to show.
TEST_F(Hud, AHudWithoutTheBottomLineIgnoresItsCaptions) {
    HUD& bare = Spawn<HUD>(R"({"base": "level/hud/HUD", "children": {"BottomInfo": null},
        "HUD": {"_screenInfo2Group": null, "_screenInfo2Caption": null, "_screenInfo2Label": null}})");
    Step();
    bare.SetHudDefaults();
    EXPECT_NO_THROW(bare.SetBottomCaptions("Title", "12"));
    EXPECT_NO_THROW(bare.ToggleBottomScreenInfo(true));

    HUD& labelsOnly = Spawn<HUD>(R"({"base": "level/hud/HUD", "HUD": {"_screenInfo2Group": null}})");
    Step();
    labelsOnly.SetBottomCaptions("Title", "12");
    EXPECT_EQ(labelsOnly.GetTransform().Find("BottomInfo/Value")->GetComponent<Label>()->Text(), "12");
}

// The row of rounds grows to the most icons it holds and shows a larger clip as a number; the copies keep the first
// icon's name, and each bullet shows whether its round is left.
TEST_F(Hud, TheClipShowsARoundPerIconUpToItsMostAndANumberBeyond) {
    HUDClip& clip = Spawn<HUDClip>(R"({"base": "level/hud/Clip", "HUDClip": {"_maxClipSize": 10}})");
    Step();
    Transform& row = *clip.GetTransform().FindDescendant("Rounds");
    SceneObject& count = clip.GetTransform().FindDescendant("Count")->GetSceneObject();
    const auto bulletsLeft = [&] {
        int shown = 0;
        for (const Transform* icon : row.ChildPointers()) shown += icon->GetChild(1).GetSceneObject().ActiveSelf();
        return shown;
    };
    struct Case {
        int clipSize;
        int clipCount;
        int icons;
        int bullets;
        bool number;
    };
    for (const Case& step :
         {Case{14, 14, 10, 10, true}, Case{14, 11, 10, 10, true}, Case{14, 10, 10, 10, false},
          Case{14, 4, 10, 4, false}, Case{6, 6, 6, 6, false}, Case{6, 2, 6, 2, false}, Case{6, 0, 6, 0, false}}) {
        clip.SetClipSize(step.clipSize);
        clip.SetAmmoInfo(step.clipCount);
        const std::string seen = std::to_string(step.clipCount) + " of " + std::to_string(step.clipSize);
        EXPECT_EQ(row.ChildCount(), step.icons) << seen;
        EXPECT_EQ(bulletsLeft(), step.bullets) << seen;
        EXPECT_EQ(count.ActiveSelf(), step.number) << seen;
        if (step.number) EXPECT_EQ(count.GetComponent<Label>()->Text(), std::to_string(step.clipCount)) << seen;
        for (const Transform* icon : row.ChildPointers()) EXPECT_EQ(icon->GetSceneObject().Name(), "Round") << seen;
    }
    // A number of rounds is written as every number of the game is.
    clip.SetClipSize(1200);
    EXPECT_EQ(count.GetComponent<Label>()->Text(), "1,200");
    // The tint reaches every bullet of the row, also after the icons that a smaller clip took away.
    clip.SetClipSize(8);
    clip.SetClipSize(3);
    for (const Color colour : {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}}) {
        clip.SetBulletsColor(colour);
        for (const Transform* icon : row.ChildPointers()) {
            EXPECT_EQ(icon->GetChild(1).GetComponent<Image>()->GetColor(), colour);
        }
    }
}

// The fire button dims while the weapon cools down and comes back to its own opacity, however many starts come
// before the end.
TEST_F(Hud, TheFireButtonDimsDuringTheCoolDownAndComesBackToItsOwnOpacity) {
    ShootButton& button = Spawn<ShootButton>(R"({"base": "level/hud/FireButton"})");
    Step();
    const Ref<CanvasGroup> group = button.GetComponent<CanvasGroup>();
    group->SetAlpha(0.8F);
    button.LockButton();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.8F * 0.4F);
    button.LockButton();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.8F * 0.4F) << "a second start dims no further";
    button.UnlockButton();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.8F);
    button.UnlockButton();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.8F) << "an end with no start leaves the opacity";
}

/// A tournament's score bar on its own, beside the level's event bus.
class ScoreBar : public LevelTest {
protected:
    void SetUp() override {
        Spawn(R"({"EventManager": {}})");
        _bar = &Spawn<KillBar>(R"({"base": "level/hud/KillBar", "active": true})");
        Step();
        challenges::SkullCoin::OnDestroyCoin().Subscribe(_bar, [this](const Vector3&) { ++_arrived; });
    }

    /// The coins made so far, arrived or in flight.
    int CoinsMade() const { return static_cast<int>(FindObjectsOfType<challenges::SkullCoin>().size()) + _arrived; }
    float Fill() const { return _bar->GetTransform().FindDescendant("Fill")->GetComponent<Image>()->FillAmount(); }
    std::string Caption() const {
        return _bar->GetTransform().FindDescendant("Caption")->GetComponent<Label>()->Text();
    }

    KillBar* _bar = nullptr;
    int _arrived = 0;
};

TEST_F(ScoreBar, QueuesTheCoinsOfOneFrameAQuarterSecondApartAndFillsWhenEachArrives) {
    _bar->Setup(1200);
    EXPECT_EQ(Caption(), "0 / 1,200") << "grouped, as the end screen writes the same points";
    _bar->Setup(300);
    EXPECT_EQ(Caption(), "0 / 300");
    for (const int score : {10, 20, 30}) _bar->UpdateProgress(score, 300, 0);
    for (const auto& [seconds, made] : {std::pair{0.2F, 0}, {0.1F, 1}, {0.25F, 2}, {0.25F, 3}}) {
        StepSeconds(seconds);
        EXPECT_EQ(CoinsMade(), made);
    }
    ASSERT_TRUE(StepUntil([&] { return _arrived == 3; }, 5));
    StepFrames(2);
    EXPECT_FLOAT_EQ(Fill(), 0.1F);
    EXPECT_EQ(Caption(), "30 / 300");

    // The arrived coins have left the queue: the next score's coin waits one spacing, not four.
    _bar->UpdateProgress(40, 300, 0);
    StepSeconds(0.2F);
    EXPECT_EQ(CoinsMade(), 3);
    StepSeconds(0.1F);
    EXPECT_EQ(CoinsMade(), 4);
    ASSERT_TRUE(StepUntil([&] { return _arrived == 4; }, 5));
    StepFrames(2);

    // A delay of its own skips the queue.
    _bar->UpdateProgress(60, 300, 1);
    StepSeconds(0.9F);
    EXPECT_EQ(CoinsMade(), 4);
    StepSeconds(0.2F);
    EXPECT_EQ(CoinsMade(), 5);
}

TEST_F(ScoreBar, IgnoresAScoreWhileHiddenAndShowsTheLatestAtOnceOnPause) {
    _bar->Setup(100);
    _bar->GetSceneObject().SetActive(false);
    _bar->UpdateProgress(50, 100, 0);
    _bar->GetSceneObject().SetActive(true);
    StepSeconds(0.5F);
    EXPECT_EQ(CoinsMade(), 0) << "no coin for a hidden score";
    _bar->OnGamePaused();
    EXPECT_EQ(Caption(), "0 / 100") << "the hidden score was not kept";

    // With a cap bonus the coin fills against target and bonus, the pause against the target; the larger holds.
    _bar->UpdateProgress(100, 200, 0);
    _bar->OnGamePaused();
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_EQ(Caption(), "100 / 100");
    ASSERT_TRUE(StepUntil([&] { return _arrived == 1; }, 5));
    StepFrames(2);
    EXPECT_FLOAT_EQ(Fill(), 1) << "the bar never moves back";
    EXPECT_EQ(Caption(), "100 / 100");

    // A target of 0: no score leaves the bar as it is, any score fills it.
    _bar->Setup(0);
    _bar->OnGamePaused();
    EXPECT_FLOAT_EQ(Fill(), 1) << "the last score is above 0";
    _bar->Setup(0);
    _bar->UpdateProgress(0, 10, 1);
    _bar->OnGamePaused();
    EXPECT_FLOAT_EQ(Fill(), 0);
}

TEST_F(ScoreBar, TheWinStopsTheCoinsAndKeepsTheFill) {
    _bar->Setup(100);
    _bar->UpdateProgress(10, 100, 0);
    ASSERT_TRUE(StepUntil([&] { return _arrived == 1; }, 5));
    _bar->UpdateProgress(40, 100, 0);
    StepSeconds(0.3F);
    ASSERT_EQ(CoinsMade(), 2) << "one in flight";
    _bar->UpdateProgress(70, 100, 0);
    EventManager::ThrowEvent(EventType::WinMission);
    Step();
    EXPECT_EQ(CoinsMade(), 1) << "the coin in flight is gone";
    StepSeconds(2);
    EXPECT_EQ(CoinsMade(), 1) << "the waiting one never leaves";
    EXPECT_FLOAT_EQ(Fill(), 0.1F);
    EXPECT_EQ(Caption(), "10 / 100");
}

}  // namespace
}  // namespace karvex::level
