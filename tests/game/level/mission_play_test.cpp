#include <cstdlib>
#include <string>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/format.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/device/settings.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popup_info_view.h"
#include "framework/ui/popups/ui_bg_fade_window_view.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/animated_numbers.h"
#include "game/ads/finish_level_reward_video_interactor.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/analytics/analytics.h"
#include "game/campaign/model/region_data.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/home/topbar/currency_balance.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/game_time.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/hud/hud_controls.h"
#include "game/level/hud/hud_messages.h"
#include "game/level/screens/briefing.h"
#include "game/level/screens/game_ui_control.h"
#include "game/level/screens/lost_mission.h"
#include "game/level/screens/paused.h"
#include "game/level/screens/win_chooser.h"
#include "game/level/screens/win_mission.h"
#include "game/level/scripting/skeet.h"
#include "game/level/tutorials/tutorial_hold_breath.h"
#include "game/level/tutorials/tutorials.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/profile/progress_syncer.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/player/character_shooter.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/support/support.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"
#include "support/game/authored_mission.h"
#include "support/game/game_test.h"

namespace karvex::level {
namespace {

/// Plays the campaign's own missions with touches and keys.
class PlayedMission : public GameTest {
protected:
    static LevelController& Level() { return *LevelController::Instance(); }

    void Open(std::string_view uniqueId) {
        Play(*App::User().Regions().FindUniqueIdLevel(uniqueId));
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        // A campaign mission zooms and reloads, and its briefing names their keys.
        Game().ExpectText("Drag to aim. Wheel or W and S to zoom. Hold Space to steady, release to shoot. R reloads.");
    }

    void Start() {
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
    }

    void ZoomIn() {
        Game().Drag("ZoomArea", {0, 260});
        Game().Seconds(1);
    }

    void Shoot(std::string_view name) {
        Game().Aim(name);
        Game().Hold("Fire");
        Game().Frames(2);
        Game().Release();
        Game().Frames(5);
    }
};

TEST_F(PlayedMission, AHeadshotOnTheLastTargetPlaysTheKillCamAndPaysOnce) {
    Boot({.primaryMissions = 3});
    Open("RushHour");
    const std::int64_t coins = App::User().SoftCurrency();
    Start();
    ZoomIn();
    Shoot("Accountant/Head");
    ASSERT_EQ(Level().State(), LevelController::LevelState::KillCam);
    Game().Seconds(1);
    // The winning headshot is celebrated at the end of the replay, not during it.
    EXPECT_FALSE(Game().Find("FinalHeadshot"));
    EXPECT_FALSE(Game().Find("HUD/Messages/Headshot"));

    // Nothing undoes the win, or gets in the way of the replay.
    const int ammo = Level().Player()->CurrentAmmo();
    EventManager::ThrowEvent(EventType::FailMission, nullptr, {"TimeUp"});
    Game().PressKey(Key::Escape);
    Game().PressKey(Key::Space);
    Game().Wait("FinalHeadshot");
    Game().Wait("TotalLine");
    Game().Seconds(1);
    EXPECT_EQ(Level().Player()->CurrentAmmo(), ammo);
    EXPECT_EQ(Level().Headshots(), 1);
    EXPECT_EQ(App::User().SoftCurrency() - coins, 410);
    Game().ExpectText("410");
}

/// A rifle does not fire unzoomed, and says so each time, with the fire button or the key, whichever the mission.
TEST_F(PlayedMission, ATriggerPulledUnzoomedSaysWhyNothingFiredEachTime) {
    Boot({.primaryMissions = 3});
    Open("RushHour");
    Start();
    const int ammo = Level().Player()->CurrentAmmo();
    for (int pull = 0; pull < 2; ++pull) {
        pull == 0 ? Shoot("Accountant/Head") : Game().PressKey(Key::Space);
        Game().Wait("ZoomToFire");
        Game().ExpectText("Zoom in to fire");
        Game().Seconds(3);
        Game().ExpectGone("ZoomToFire");
    }
    Game().PressKey(Key::Space);
    Game().Wait("ZoomToFire");
    ZoomIn();
    Game().ExpectGone("ZoomToFire");
    EXPECT_EQ(Level().Player()->CurrentAmmo(), ammo);
    Shoot("Accountant/Head");
    EXPECT_FALSE(Game().Find("ZoomToFire"));
    EXPECT_EQ(Level().Player()->CurrentAmmo(), ammo - 1);
}

/// Where a head is in the view, from its centre, in heights of the screen.
Vector2 FromViewCentre(const SceneObject& head) {
    const Ref<Camera> camera = Camera::Main();
    const Vector3 point = camera->WorldToViewportPoint(head.GetTransform().Position());
    return {(point.x - 0.5F) * camera->Aspect(), point.y - 0.5F};
}

/// A first-timer with a mouse sees both lookouts at once, clear of the rifle, and has time to find the second in the
/// scope after the first falls; the journeys aim by name and would never notice.
TEST_F(PlayedMission, TheLookoutsCanBeFoundAndShotAtAPlayersPace) {
    Boot({.primaryMissions = 2});
    Open("Lookouts");
    Start();
    for (const char* lookout : {"Lookout1/Head", "Lookout2/Head"}) {
        const Vector2 offset = FromViewCentre(*Game().Find(lookout));
        EXPECT_LT(std::abs(offset.x), 0.3F) << lookout;
        EXPECT_GT(offset.y, -0.1F) << lookout << " is low, where the rifle may hide it";
        EXPECT_LT(offset.y, 0.3F) << lookout;
    }
    ZoomIn();
    Shoot("Lookout1/Head");
    // A second to take in the fall, and a few to swing the scope over: he stands that long, near enough.
    const Vector3 stood = Game().Find("Lookout2")->GetTransform().Position();
    Game().Seconds(4);
    EXPECT_LT((Game().Find("Lookout2")->GetTransform().Position() - stood).Length(), 0.1F) << "he has run";
    const Vector3 eye = Camera::Main()->GetTransform().Position();
    EXPECT_LT(Vector3::Angle(Game().Find("Lookout1/Head")->GetTransform().Position() - eye,
                             Game().Find("Lookout2/Head")->GetTransform().Position() - eye),
              12.0F)
        << "a long swing from the first";
    Game().Seconds(0.5);
    Shoot("Lookout2/Head");
    Game().Wait("WinChooser", 15);
    // The mission sends the player shopping over the won screen, whose Next waits for that dialog.
    EXPECT_THROW(Game().Tap("Next"), drive::DriveError);
    Game().Wait("DialogPopup", 10);
    Game().Seconds(1.5);
    Game().PressKey(Key::Escape);
    Game().Seconds(3);
    Game().Tap("Next");
    EXPECT_TRUE(Game().RunUntil([] { return App::IsChangingScene() || !LevelController::Instance(); }, 30))
        << "Next leaves the mission";
}

TEST_F(PlayedMission, TheFirstMissionTeachesItsControlsAndLeadsToTheSecond) {
    Boot();
    Game().Wait("MovementTouchTutorial");
    EXPECT_FALSE(Game().Find("Fire"));
    Game().Drag("AimArea", {150, 0});
    Game().Wait("ZoomSliderTutorial");
    // The first zoom shows the crosshairs message for the scene's time, with no fire button, however far off he is.
    Game().Drag("ZoomArea", {0, 60});
    Game().Wait("TargetTutorial");
    Game().Seconds(3.5);
    EXPECT_TRUE(Game().Find("TargetTutorial"));
    EXPECT_FALSE(Game().Find("Fire"));
    Game().Wait("ShootTouchTutorial", 1);
    ZoomIn();
    Shoot("Paymaster/Head");
    Game().Wait("DialogPopup");
    Game().Seconds(1.5);
    Game().PressKey(Key::Escape);
    Game().Seconds(3);
    Game().Tap("Next");
    Game().Wait("Briefing/Start");
    EXPECT_EQ(App::CurrentLevel()->UniqueId(), "TheCourier");
}

// The intro dialog is the application's to show once the kill cam has ended: a lesson gone by then still has its
// dialog come over the won screen, and the won screen's buttons are freed with it.
TEST_F(PlayedMission, TheIntroDialogComesOverTheWonScreenEvenWhenItsLessonIsGoneByThen) {
    Boot();
    Game().Wait("MovementTouchTutorial");
    Game().Drag("AimArea", {150, 0});
    Game().Wait("ZoomSliderTutorial");
    Game().Drag("ZoomArea", {0, 60});
    Game().Wait("ShootTouchTutorial", 6);
    ZoomIn();
    bool killCamEnded = false;
    EventManager::Instance()->NotifEvent.Subscribe(&Level(), [&](const Event& event) {
        if (event.eventType != EventType::KillCamEnded || killCamEnded) return;
        killCamEnded = true;
        Destroy(*FindObjectOfType<Tutorial>());
    });
    Shoot("Paymaster/Head");
    Game().Wait("WinChooser");
    ASSERT_TRUE(killCamEnded);
    EXPECT_FALSE(FindObjectOfType<Tutorial>());
    Game().Wait("DialogPopup");
    Game().PressKey(Key::Escape);
    Game().Seconds(3);
    Game().Tap("Next");
    Game().Wait("Briefing/Start");
}

TEST_F(PlayedMission, TheDistanceLessonKeepsOnlyItsOwnMessageUpFromTheMissionsStartAndBringsItBackAfterAShot) {
    Boot({.primaryMissions = 5});
    Open("LongShot");
    Start();
    HUDMessages& messages = *Level().HUD()->Messages();
    // Until the lesson has begun no other lesson's message stays up.
    messages.ShowTutorial(TutorialMessage::ZoomSlider);
    Game().Frames(2);
    EXPECT_FALSE(messages.IsShowing(TutorialMessage::ZoomSlider));
    ZoomIn();
    EXPECT_TRUE(messages.IsShowing(TutorialMessage::Distance));
    EXPECT_FALSE(Game().Find("Fire"));
    Game().Seconds(3);
    EXPECT_TRUE(messages.IsShowing(TutorialMessage::DistanceOffset));
    Game().Wait("Fire", 1);
    // A shot closes the messages; the lesson's own is back in the next frame.
    EventManager::ThrowEvent(EventType::Fired, nullptr, {});
    EXPECT_FALSE(messages.IsShowing(TutorialMessage::DistanceOffset));
    Game().Frames(2);
    EXPECT_TRUE(messages.IsShowing(TutorialMessage::DistanceOffset));
}

// The second mission reminds a player who has not touched the zoom after four seconds, once; a zoom before then
// cancels the reminder.
TEST_F(PlayedMission, TheZoomReminderComesOnceUnlessTheZoomIsTouchedFirst) {
    for (const bool zoomsFirst : {false, true}) {
        Boot({.primaryMissions = 1});
        Open("TheCourier");
        Start();  // A second of the mission.
        if (zoomsFirst) ZoomIn();
        Game().Seconds(2.5);
        EXPECT_FALSE(Game().Find("ZoomSlider2Tutorial")) << "before its time";
        Game().Seconds(1);
        EXPECT_EQ(static_cast<bool>(Game().Find("ZoomSlider2Tutorial")), !zoomsFirst) << zoomsFirst;
        if (zoomsFirst) continue;
        Level().HUD()->Messages()->CloseTutorials();
        Game().Seconds(5);
        EXPECT_FALSE(Game().Find("ZoomSlider2Tutorial")) << "once";
    }
}

TEST_F(PlayedMission, TheHoldBreathLessonLetsOnlyASteadiedShotOrASecondTryThrough) {
    Boot({.primaryMissions = 1});
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"TutorialHoldBreathConfig": {"IsEnabled": true}})");
    Open("TheCourier");
    Start();
    ZoomIn();
    Game().Wait("HoldBreathStartTutorial");
    const int fullClip = Level().Player()->CurrentAmmo();

    Shoot("Courier/Head");  // Let go at once.
    Game().Wait("HoldBreathMinTimeTutorial", 1);
    EXPECT_EQ(Level().Player()->CurrentAmmo(), fullClip);

    Game().Hold("Fire");
    Game().Frames(2);
    Game().Release();  // Too soon again, but the second try goes through.
    Game().Seconds(0.5);
    EXPECT_EQ(Level().Player()->CurrentAmmo(), fullClip - 1);
    EXPECT_FALSE(Game().Find("HoldBreathMinTimeTutorial"));
    std::vector<std::string> states;
    for (const JsonValue& event : analytics::LoggedEvents("HoldBreathTutorialInteraction")) {
        states.push_back(event["parameters"]["State"].AsString());
    }
    EXPECT_EQ(states, std::vector<std::string>{"Release"});
}

TEST_F(PlayedMission, AShotTheHoldBreathLessonLetThroughIsReportedAtTheEndEvenOnceItsWatcherHasStopped) {
    Boot({.primaryMissions = 1});
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"TutorialHoldBreathConfig": {"IsEnabled": true}})");
    Open("TheCourier");
    Start();
    ZoomIn();
    Game().Wait("HoldBreathStartTutorial");
    Game().Aim("Courier/Head", {0, 200});  // Into the sky: the mission goes on.
    Game().Hold("Fire");
    Game().Frames(2);
    Game().Release();  // Too soon.
    Game().Seconds(0.5);
    Game().Hold("Fire");
    Game().Frames(2);
    Game().Release();  // The second try goes through.
    Game().Seconds(0.5);
    // A scene action stops the watching of presses; the shot already let through still waits for the result.
    FindObjectOfType<TutorialHoldBreath>()->UnsubscribeAnalyticsWatcher();
    EventManager::ThrowEvent(EventType::FailMission);
    Game().Seconds(0.5);
    std::vector<std::string> states;
    for (const JsonValue& event : analytics::LoggedEvents("HoldBreathTutorialInteraction")) {
        states.push_back(event["parameters"]["State"].AsString());
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Release", "ShootFail"}));
}

// A breath held until it runs out shows the hold-too-long message and lets nothing through at the first release; the
// shots let through later each wait for the mission's result, with the latest hold's time.
TEST_F(PlayedMission, ABreathHeldTooLongFiresNothingAndEachShotLetThroughReportsTheResult) {
    Boot({.primaryMissions = 1});
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"TutorialHoldBreathConfig": {"IsEnabled": true}})");
    Open("TheCourier");
    Start();
    ZoomIn();
    Game().Wait("HoldBreathStartTutorial");
    const int fullClip = Level().Player()->CurrentAmmo();
    Game().Aim("Courier/Head", {0, 200});  // Into the sky: the mission goes on.
    Game().Hold("Fire");
    Game().Wait("HoldBreathMaxTimeTutorial", 30);
    Game().Release();
    Game().Seconds(0.5);
    EXPECT_EQ(Level().Player()->CurrentAmmo(), fullClip) << "too late";
    for (int shot = 1; shot <= 2; ++shot) {
        Game().Hold("Fire");
        Game().Frames(2);
        Game().Release();  // After a wrong release every release fires.
        Game().Seconds(1.5);
        EXPECT_EQ(Level().Player()->CurrentAmmo(), fullClip - shot);
    }
    EventManager::ThrowEvent(EventType::WinMission);
    Game().Seconds(0.5);
    std::vector<std::string> states;
    for (const JsonValue& event : analytics::LoggedEvents("HoldBreathTutorialInteraction")) {
        states.push_back(event["parameters"]["State"].AsString());
    }
    EXPECT_EQ(states, (std::vector<std::string>{"HoldTooLong", "ShootSuccess", "ShootSuccess"}));
}

// The icons of rounds beyond the weapon's own clip are tinted, however the row grew to them, and only those.
TEST_F(PlayedMission, TheClipTintsOnlyTheRoundsBeyondTheWeaponsOwnClip) {
    Boot(Veteran);
    Open("RushHour");
    const int own = Level().PlayerWeapon()->UpgradedParams().ClipSize();
    HUDClip& clip = *Level().HUD()->AmmoClip();
    Transform& row = *clip.GetTransform().FindDescendant("Rounds");
    const Color untinted = row.GetChild(0).GetChild(0).GetComponent<Image>()->GetColor();
    const auto tinted = [&] {
        std::vector<int> rounds;
        for (int index = 0; index < row.ChildCount(); ++index) {
            if (row.GetChild(index).GetChild(0).GetComponent<Image>()->GetColor() != untinted)
                rounds.push_back(index + 1);
        }
        return rounds;
    };
    ASSERT_LT(own + 2, 20) << "the row holds every round";
    clip.SetClipSize(own);
    EXPECT_EQ(tinted(), std::vector<int>{});
    clip.SetClipSize(own + 1);  // grown a second time
    clip.SetClipSize(own + 2);
    EXPECT_EQ(tinted(), (std::vector<int>{own + 1, own + 2}));
    clip.SetClipSize(own);
    EXPECT_EQ(tinted(), std::vector<int>{}) << "a smaller clip takes the tinted rounds away";
}

TEST_F(PlayedMission, KillingABystanderFailsAndRetryStartsAfresh) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    ZoomIn();
    Shoot("Idler9/Head");
    Game().Wait("LostMission");
    Game().Seconds(1);
    Game().ExpectText("An innocent was killed");

    // Without the energy for it, Retry offers energy and leaves the mission as it is.
    App::User().SetEnergy(0);
    Game().Tap("Retry");
    Game().Wait("BuyEnergy");
    Game().Seconds(1);
    EXPECT_EQ(Level().MissionResult(), LevelController::MissionResultState::Fail);
    Game().PressKey(Key::Escape);
    Game().Seconds(1);

    App::User().SetEnergy(5);
    Game().Tap("Retry");
    Game().Wait("Briefing/Start");
    EXPECT_EQ(App::User().Energy(), 4);
    EXPECT_EQ(Level().MissionResult(), LevelController::MissionResultState::None);
}

// The failed screen's sound follows the music switch, where the won screen's follows the sound switch.
TEST_F(PlayedMission, TheFailedScreensSoundPlaysWithTheMusicOn) {
    Boot(Veteran);
    Open("RushHour");
    const Ref<AudioClip> lose = Resources::Load<AudioClip>("Sounds/fail");
    for (const bool music : {true, false}) {
        App::SetMusicEnabled(music);
        App::SetAudioEnabled(!music);
        Start();
        EventManager::ThrowEvent(EventType::FailMission);
        Game().Wait("LostMission");
        const Ref<AudioSource> source = Level().ScreenManager()->GetScreen<LostMission>()->GetComponent<AudioSource>();
        EXPECT_EQ(source && source->IsPlaying(*lose), music) << "music on: " << music;
        if (!music) break;
        Game().Seconds(1);
        Game().Tap("Retry");
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
    }
}

TEST_F(PlayedMission, ACentredShotMissesInTheWindAndTheFailedScreenSaysWhy) {
    Boot({.primaryMissions = 7});
    Open("Crosswind");
    Start();
    ZoomIn();
    Game().Wait("WindOffsetTutorial");
    Shoot("RadioMan/Head");
    Game().Seconds(1);
    EXPECT_EQ(Level().TargetsKilled(), 0);
    EventManager::ThrowEvent(EventType::FailMission);
    Game().Wait("LostMission");
    Game().Seconds(1);
    Game().ExpectText("drops and drifts");
}

// After a fail the upgrade suggestion comes once in as many consecutive fails as the first city's progress asks: on
// every fail while its top primary mission is below the fifth, on every second one beyond it without three spec-ops
// missions open.
TEST_F(PlayedMission, AFailSuggestsAnUpgradeAsOftenAsTheFirstCitysProgressAllows) {
    struct Case {
        Progress progress;
        std::vector<bool> suggested;
    };
    for (const auto& [progress, suggested] :
         {Case{{.primaryMissions = 3}, {true, true, true}}, Case{Veteran, {false, true, false, true}}}) {
        Boot(progress);
        // A mission that asks for a clip larger than any rifle's, so that the weapon always falls short of it.
        campaign::Reauthor(App::User().Regions().FindUniqueIdLevel("RushHour")->CurrentMissionInfo(),
                           JsonValue::Parse(R"({"_weaponRequirements": {"_clipSize": 1000}})"));
        Open("RushHour");
        std::vector<bool> shown;
        for (std::size_t fail = 0; fail < suggested.size(); ++fail) {
            Start();
            EventManager::ThrowEvent(EventType::FailMission);
            // The dialog covers the failed screen, so the screen is waited for by its presence, not its touch.
            Game().Seconds(3);
            ASSERT_TRUE(Level().ScreenManager()->GetScreen<LostMission>()->GetSceneObject().ActiveInHierarchy());
            shown.push_back(Game().ShowsText("Outgunned"));
            const Ref<menus::ButtonDialogPopup> dialog = Level().ScreenManager()->GetPopup<menus::ButtonDialogPopup>();
            if (dialog && dialog->IsShowing()) dialog->Dismiss();
            Game().Seconds(1);
            App::User().SetEnergy(5);
            Game().Tap("Retry");
            Game().Wait("Briefing/Start");
            Game().Seconds(1);
        }
        EXPECT_EQ(shown, suggested) << progress.primaryMissions;
    }
}

TEST_F(PlayedMission, AWinWithoutAShotSkipsTheKillCam) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    EventManager::ThrowEvent(EventType::WinMission, nullptr, {"KillCam"});
    Game().Wait("WinChooser", 1);
}

TEST_F(PlayedMission, TheWonScreenCountsWhatTheWalletGotAndShowsEachCounterItCounts) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    // A counter hidden in the panel's layout is brought out by its line's count.
    const Ref<WinChooser> won = Level().ScreenManager()->GetScreen<WinChooser>();
    for (const Ref<ui::AnimatedNumericalText>& counter :
         won->GetComponentsInChildren<ui::AnimatedNumericalText>(true)) {
        counter->GetSceneObject().SetActive(false);
    }
    const std::int64_t before = App::User().SoftCurrency();
    EventManager::ThrowEvent(EventType::WinMission);
    Game().Wait("WinChooser");
    Game().Seconds(5);
    const std::int64_t gained = App::User().SoftCurrency() - before;
    ASSERT_GT(gained, 0);
    const std::string shown = ToText(gained, "N0", App::GetCurrentCulture());
    for (const char* line : {"MissionLine/Amount", "TotalLine/Amount"}) {
        const Ref<SceneObject> amount = Game().Find(line);
        ASSERT_TRUE(amount) << line;
        EXPECT_EQ(amount->GetComponent<Label>()->Text(), shown) << line << ": no headshot, no subscription";
    }
}

// The video panel is filled with the others even while it is not the one shown: its offer is the whole reward again.
TEST_F(PlayedMission, TheWonVideoOfferShowsTheTotalWithAPlusAndGroupedDigits) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    EventManager::ThrowEvent(EventType::WinMission);
    Game().Wait("WinChooser");
    Game().Seconds(5);
    const Ref<SceneObject> total = Game().Find("TotalLine/Amount");
    ASSERT_TRUE(total);
    const std::string counted = total->GetComponent<Label>()->Text();
    ASSERT_NE(counted, "0");
    const Ref<WinChooser> won = Level().ScreenManager()->GetScreen<WinChooser>();
    int offers = 0;
    for (const Ref<Label>& label : won->GetComponentsInChildren<Label>(true)) {
        const Ref<Transform> parent = label->GetTransform().Parent();
        if (label->GetSceneObject().Name() != "Reward" || !parent || parent->GetSceneObject().Name() != "WatchVideo")
            continue;
        ++offers;
        EXPECT_EQ(label->Text(), "+ " + counted);
    }
    EXPECT_GT(offers, 0);

    // The video's press goes to the level-end video service, which takes the offer off the won window.
    const Ref<Transform> panel = won->GetTransform().Find("WinWithVideo");
    ASSERT_TRUE(panel);
    const Ref<Button> watch = panel->FindDescendant("WatchVideo")->GetComponent<Button>();
    ASSERT_TRUE(watch->Interactable());
    panel->GetComponent<WinMission>()->OnWatchVideoButtonPressed();
    EXPECT_FALSE(watch->Interactable());
}

TEST_F(PlayedMission, TheWonScreensLockHoldsNextButNotRetry) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    EventManager::ThrowEvent(EventType::WinMission);
    Game().Wait("WinChooser");
    Game().Seconds(3);
    const Ref<WinChooser> won = Level().ScreenManager()->GetScreen<WinChooser>();
    const WinChooser::LockTask first = won->LockButtons();
    [[maybe_unused]] const WinChooser::LockTask held = won->LockButtons();
    won->UnlockButtons(first);
    EXPECT_THROW(Game().Tap("Next"), drive::DriveError);
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    EXPECT_TRUE(Game().Find("WinChooser"));

    Game().Tap("WinChooser/Retry");
    Game().Wait("Briefing/Start");
    EXPECT_EQ(Level().MissionResult(), LevelController::MissionResultState::None);
}

// The double-coins video was watched after the last win: Next after this one asks whether to watch it again, and
// leaving that question leaves the player on the won screen, whose Next then leads out without asking again.
TEST_F(PlayedMission, NextAfterAWinOffersTheVideoThatDoubledTheLastWinsCoins) {
    Boot({.primaryMissions = 10},
         {.prepare = [] { Settings::Override("ads", R"({"localNetwork": true, "seconds": 2})"); }});
    ASSERT_TRUE(Game().RunUntil([] { return App::RewardedVideoLimiter().CanWatch(); }));
    ads::FinishLevelRewardVideoInteractor& video = App::FinishLevelRewardVideoInteractor();
    App::SetCurrentLevel(App::User().Regions().FindUniqueIdLevel("RushHour"));
    video.OnStartedMission();
    video.OnStartedMission();
    Game().Seconds(0.5);
    video.OnMissionWin();
    ASSERT_TRUE(video.ShouldPresent());
    video.OnWatchVideoPressed({});
    Game().Wait("Countdown");
    Game().Seconds(2.2);
    Game().Tap("Close");
    video.OnNextPressed();
    video.OnStartedMission();  // with this mission's own start, the two missions between offers

    Open("RushHour");
    Start();
    EventManager::ThrowEvent(EventType::WinMission);
    Game().Wait("WinChooser");
    Game().Seconds(3);
    Level().Next();  // past the popups that the win may bring
    Game().Seconds(1);
    Game().ExpectText("Double your coins?");
    EXPECT_EQ(App::State(), AppState::Level);
    if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/next_video.png");

    Game().Tap("ConfirmPopup/No");
    Game().Seconds(1);
    EXPECT_EQ(App::State(), AppState::Level);
    EXPECT_FALSE(Game().Find("ConfirmPopup/No"));
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/next_after_video.png");
    Level().Next();
    EXPECT_TRUE(Game().RunUntil([] { return App::State() == AppState::Menus; }, 20));
}

// The rating prompt counts missions by their number in the city, as the level data numbers them: with the minimum one
// past the won mission's number Retry plays it again unasked, and with the minimum at that number Next asks.
TEST_F(PlayedMission, TheRatingIsAskedFromTheMissionWhoseNumberIsTheMinimum) {
    Boot({.primaryMissions = 10});
    ASSERT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }, 20));
    const int number = App::User().Regions().FindUniqueIdLevel("RushHour")->Number();
    const auto win = [this](int minimum) {
        support::AppRaterConfig rating;
        rating.Enabled = true;
        rating.MinLevel = minimum;
        support::AppRaterConfig::DefaultFactory().Override = rating;
        Start();
        EventManager::ThrowEvent(EventType::WinMission);
        Game().Wait("WinChooser");
        Game().Seconds(3);
    };
    Open("RushHour");
    win(number + 1);
    Level().OnRetry();
    Game().Wait("Briefing/Start");
    EXPECT_FALSE(Game().ShowsText("Enjoying Karvex?"));

    win(number);
    Level().Next();
    Game().Seconds(1);
    Game().ExpectText("Enjoying Karvex?");
    EXPECT_EQ(App::State(), AppState::Level);
}

// The rank-up popup is shown over the won screen and not waited for: what follows it, and the won screen's own
// buttons, need not wait for the player to collect it.
TEST_F(PlayedMission, TheRankUpOverTheWonScreenLeavesItsButtonsFree) {
    Boot(Veteran);
    profile::Profile& user = App::User();
    user.ApplyReward({.xp = user.XPToNextLevel() - 1 - user.XP()});
    Play(user.Regions()[0].NormalLevels()[Veteran.primaryMissions]);
    Game().Wait("Briefing/Start");
    Start();
    EventManager::ThrowEvent(EventType::WinMission);
    Game().Wait("CollectLevelUp", 20);
    Game().Seconds(1);
    const Ref<SceneObject> next = Game().Find("Next");
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->GetComponent<Button>()->Interactable());
    EXPECT_TRUE(Game().Find("CollectLevelUp"));
    if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/won_rank_up.png");
}

TEST_F(PlayedMission, ABannedMissionIsWonOnceWithoutPlaying) {
    Boot({.primaryMissions = 3});
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"App": {"BannedLevels": [{"Id": "RushHour"}]}})");
    Open("RushHour");
    Start();
    Game().Wait("WinChooser", 2);
    Game().Seconds(1);
    EXPECT_EQ(App::CurrentLevel()->NumberOfWins(), 1);
}

// The first city teaches distance in its mission 5 and wind in its mission 7, and each lesson's aim helper stays for
// the three missions after it: a ballistic mission shows it while the city's top mission is 6 to 10, not at 5.
TEST_F(PlayedMission, TheAimHelperShowsOnlyWhileALessonIsAmongTheLastThreeMissions) {
    Boot({.primaryMissions = 5});
    const std::pair<int, bool> cases[] = {{5, false}, {6, true}, {8, true}};
    for (const auto& [top, shown] : cases) {
        SkipTo({.primaryMissions = top});
        Play(*App::User().Regions().FindUniqueIdLevel("LongShot"));
        EXPECT_EQ(Level().ShowAimHelper(), shown) << "with mission " << top << " on top";
    }
}

TEST_F(PlayedMission, TheBackKeyStartsPausesAndResumes) {
    Boot(Veteran);
    Open("RushHour");
    for (const LevelController::LevelState expected :
         {LevelController::LevelState::Sniping, LevelController::LevelState::Paused,
          LevelController::LevelState::Sniping}) {
        Game().PressKey(Key::Escape);
        Game().Seconds(0.5);
        EXPECT_EQ(Level().State(), expected);
    }
}

TEST_F(PlayedMission, TheBriefingAndTheFailedScreenLeaveTheStoreOutOfTheMission) {
    Boot(Veteran);
    Open("RushHour");
    // The briefing's own window comes first, then the top bar and the fade.
    const auto briefing = FindObjectOfType<ui::ScreenViewPresenter>()->GetCurrentScreenViewController();
    ASSERT_EQ(briefing->Type(), menus::MenusScreen::Briefing);
    ASSERT_EQ(briefing->Windows().size(), 3U);
    EXPECT_TRUE(briefing->Windows()[0]->GetComponent<Briefing>());
    EXPECT_TRUE(briefing->Windows()[1]->GetComponent<home::TopBarView>());
    EXPECT_TRUE(briefing->Windows()[2]->GetComponent<ui::UiBgFadeWindowView>());
    EXPECT_TRUE(Game().Find("Right/Currencies/Soft"));
    EXPECT_FALSE(Game().Find("Right/More"));

    // The back key first closes the balance of the currencies, and only then starts the mission.
    Game().Tap("Currencies/Arrow");
    Game().Seconds(1);
    const Ref<home::TopBarView> topBar = FindObjectOfType<home::TopBarView>();
    ASSERT_TRUE(topBar->GetCurrencyBalanceView()->IsOpen());
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    EXPECT_FALSE(topBar->GetCurrencyBalanceView()->IsOpen());
    EXPECT_EQ(Level().State(), LevelController::LevelState::Briefing);
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    EXPECT_EQ(Level().State(), LevelController::LevelState::Sniping);

    Game().PressKey(Key::Escape);
    Game().Wait("Right/More");
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    EventManager::ThrowEvent(EventType::FailMission);
    Game().Wait("LostMission");
    EXPECT_FALSE(Game().Find("Right/More"));
}

TEST_F(PlayedMission, TheHudShowsTheObjectiveAtEachShowingAndTheFailedScreenSaysWhatHappened) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    Game().ExpectText("White suit and hat");
    Level().HUD()->HideObjective();
    Game().PressKey(Key::Escape);
    Game().Wait("Paused");
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    Game().ExpectText("White suit and hat");

    struct Case {
        std::vector<std::string> reason;
        std::string shown;
    };
    for (const Case& fail : {Case{{}, "THE TARGET GOT AWAY"}, Case{{"BombExploded"}, "THE BOMB WENT OFF"}}) {
        EventManager::ThrowEvent(EventType::FailMission, nullptr, fail.reason);
        Game().Wait("LostMission");
        Game().Seconds(1);
        EXPECT_TRUE(Game().ShowsText(fail.shown)) << fail.shown;
        Game().Tap("Retry");
        Game().Wait("Briefing/Start");
        Start();
    }
}

// The pause screen's options button is the top bar's, the only one of the bar's buttons it shows: it opens the options,
// and leaves with the pause, so the screens after it are without it.
TEST_F(PlayedMission, ThePauseScreenShowsTheTopBarsOptionsButtonAloneAndTakesItAwayOnResuming) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    const auto shown = [this](std::string_view name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    };
    for (int pause = 0; pause < 2; ++pause) {
        Game().PressKey(Key::Escape);
        Game().Wait("Paused");
        Game().Seconds(0.5);
        EXPECT_TRUE(shown("Right/Options")) << pause;
        for (const char* hidden : {"Left/Back", "Left/Home", "Left/Hamburger"}) EXPECT_FALSE(shown(hidden)) << hidden;
        if (pause == 0) {
            if (const char* folder = std::getenv("KARVEX_SHOTS"))
                Game().Screenshot(std::string(folder) + "/paused.png");
        }
        Game().Tap("Right/Options");
        Game().Wait("Close");
        Game().Tap("Close");
        Game().Seconds(0.5);
        Game().Tap("Paused/Resume");
        Game().Seconds(0.5);
        EXPECT_EQ(Level().State(), LevelController::LevelState::Sniping) << pause;
        EXPECT_FALSE(shown("Right/Options")) << pause;
    }
    EventManager::ThrowEvent(EventType::WinMission);
    Game().Wait("WinChooser", 10);
    EXPECT_FALSE(shown("Right/Options")) << "the won screen's top bar";
}

// Each pause repeats the briefing, the long one in grey, and offers the retry that the player's progress allows;
// however often the mission is paused, a resume brings the HUD back once.
TEST_F(PlayedMission, ThePauseScreenRepeatsTheBriefingAndOffersTheRetryTheTutorialAllows) {
    struct Case {
        Progress progress;
        std::string_view mission;
        bool isRetryFree;
    };
    for (const Case& test : {Case{Veteran, "RushHour", false}, Case{{.primaryMissions = 1}, "TheCourier", true}}) {
        Boot(test.progress);
        Play(*App::User().Regions().FindUniqueIdLevel(test.mission));
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Start();
        for (int pause = 0; pause < 2; ++pause) {
            Game().PressKey(Key::Escape);
            Game().Wait("Paused");
            Game().Seconds(0.5);
            const Ref<Paused> paused = FindObjectOfType<Paused>();
            const LevelController::BriefingInfo info = Level().GetMissionBriefingInformation();
            EXPECT_EQ(Game().Find("Paused/Short")->GetComponent<Label>()->Text(), info.ShortBriefing);
            EXPECT_EQ(Game().Find("Paused/Full")->GetComponent<Label>()->Text(), "[9f9f9f]" + info.Briefing);
            // Only a shown object is found.
            EXPECT_EQ(static_cast<bool>(Game().Find("Paused/Retry")), !test.isRetryFree) << test.mission;
            EXPECT_EQ(static_cast<bool>(Game().Find("Paused/RetryFree")), test.isRetryFree) << test.mission;
            // The level controller's handler and the screen's own.
            EXPECT_EQ(paused->Resume.SubscriberCount(), 2u) << pause;
            Game().Tap("Paused/Resume");
            Game().Seconds(0.5);
            EXPECT_EQ(Level().State(), LevelController::LevelState::Sniping) << pause;
            EXPECT_TRUE(Game().Find("Fire")) << "the HUD is back";
        }
    }
}

TEST_F(PlayedMission, APurchaseIsTracedToThePopupUnderItsConfirmation) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    Game().PressKey(Key::Escape);
    Game().Wait("Paused");
    EXPECT_EQ(analytics::Analytics::GetPurchaseSource(), "Pause");

    const Ref<ui::PopupView> dialog = Level().ScreenManager()->ShowDialog("DialogUpgrade");
    Game().Seconds(1);
    EXPECT_EQ(analytics::Analytics::GetPurchaseSource(), "Pause_" + dialog->Name());
    const Ref<store::BuyConfirmation> confirmation =
        Level().ScreenManager()->GetPopupFactory().Get<store::BuyConfirmation>();
    confirmation->Show(*Level().PlayerWeapon(), 1, store::BuyOptions::Hard, [](bool) {});
    Game().Seconds(1);
    ASSERT_TRUE(confirmation->IsShowing());
    EXPECT_EQ(analytics::Analytics::GetPurchaseSource(), "Pause_" + dialog->Name());
}

TEST_F(PlayedMission, PopupsAskedForWhileOneIsUpFollowItOldestFirst) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    Game().PressKey(Key::Escape);
    Game().Wait("Paused");
    level::GameUiControl& shell = *Level().ScreenManager();
    const Ref<ui::PopupView> dialog = shell.ShowDialog("DialogUpgrade");
    Game().Seconds(1);
    shell.ShowPopup<ui::PopupInfoView>();
    shell.ShowPopup<menus::ButtonDialogPopup>();
    const Ref<ui::PopupInfoView> first = shell.GetPopup<ui::PopupInfoView>();
    const Ref<menus::ButtonDialogPopup> second = shell.GetPopup<menus::ButtonDialogPopup>();
    Game().Seconds(1);
    EXPECT_FALSE(first->IsShowing());
    EXPECT_FALSE(second->IsShowing());

    dialog->Dismiss();
    Game().Seconds(1);
    EXPECT_TRUE(first->IsShowing());
    EXPECT_FALSE(second->IsShowing());
    first->Dismiss();
    Game().Seconds(1);
    EXPECT_TRUE(second->IsShowing());
}

TEST_F(PlayedMission, TheFireButtonDimsWhileTheWeaponCoolsDownAndComesBackToItsOwnLook) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    const Ref<CanvasGroup> button = Game().Find("TouchFire/Fire")->GetComponent<CanvasGroup>();
    button->SetAlpha(0.8F);
    shooting::CharacterShooter& player = *Level().Player();
    player.CoolDownStart();
    EXPECT_FLOAT_EQ(button->Alpha(), 0.8F * 0.4F);
    player.CoolDownStart();  // A second start before the end does not make the dimmed look its own.
    EXPECT_FLOAT_EQ(button->Alpha(), 0.8F * 0.4F);
    player.CoolDownEnd();
    EXPECT_FLOAT_EQ(button->Alpha(), 0.8F);
    player.CoolDownEnd();
    EXPECT_FLOAT_EQ(button->Alpha(), 0.8F);
}

TEST_F(PlayedMission, AZoomDragThatOvershootsAnEndMustComeBackByTheOvershootFirst) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    // A drag over the whole height of the slider's track is the whole range.
    const float height = Game().Find("Zoom/Track")->GetComponent<RectTransform>()->ScreenRect().height;
    const Rect area = Game().Find("ZoomArea")->GetComponent<RectTransform>()->ScreenRect();
    const Vector2 start = area.Center() - Vector2(0, 0.4F * area.height);
    const auto dragTo = [&](float heights) {
        InputFeed::TouchMove(7, start + Vector2(0, heights * height));
        Game().Frames(2);
        return Level().HUD()->CurrentZoom();
    };
    InputFeed::TouchDown(7, start);
    Game().Frames(2);
    EXPECT_NEAR(dragTo(0.5F), 0.5F, 0.01F);
    EXPECT_EQ(dragTo(1.1F), 1);  // The zoom is full; a step beyond is no overshoot yet.
    EXPECT_EQ(dragTo(1.6F), 1);  // Half a height beyond the top,
    EXPECT_EQ(dragTo(1.3F), 1);  // which must be undone before the zoom moves again:
    EXPECT_EQ(dragTo(1.0F), 1);  // the step that undoes it is taken whole.
    EXPECT_NEAR(dragTo(0.7F), 0.7F, 0.01F);
    InputFeed::TouchUp(7, start + Vector2(0, 0.7F * height));
    Game().Frames(2);
}

// The drag area is heard only while the HUD is up, and once however often the HUD came back.
TEST_F(PlayedMission, TheZoomDragAreaIsHeardOnlyWhileTheHudIsUpAndOnceAfterEachReturn) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    HUD& hud = *Level().HUD();
    ZoomInputListener& area = *Game().Find("ZoomArea")->GetComponent<ZoomInputListener>();
    for (int pause = 0; pause < 2; ++pause) {
        Game().PressKey(Key::Escape);
        Game().Wait("Paused");
        hud.ChangeZoomValue(0);
        area.OnMove(0.25F);
        EXPECT_EQ(hud.CurrentZoom(), 0) << pause;
        Game().PressKey(Key::Escape);
        Game().Seconds(1);
        ASSERT_EQ(Level().State(), LevelController::LevelState::Sniping);
        hud.ChangeZoomValue(0);
        area.OnMove(0.25F);
        EXPECT_FLOAT_EQ(hud.CurrentZoom(), 0.25F) << pause;
    }
}

TEST_F(PlayedMission, TheZoomSlidersOwnValueIsTheZoomAndTellsOfAChangeOnlyWhenItMoves) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    HUD& hud = *Level().HUD();
    int changes = 0;
    hud.ZoomChanged.Subscribe(&Level(), [&] { ++changes; });
    Slider& slider = *Game().Find("Zoom")->GetComponent<Slider>();
    slider.SetValue(0.6F);
    EXPECT_FLOAT_EQ(hud.CurrentZoom(), 0.6F);
    EXPECT_EQ(changes, 1);
    hud.ChangeZoomValue(0.2F);  // The camera's own change moves the slider silently,
    EXPECT_EQ(changes, 1);
    slider.SetValue(0.6F);  // so the slider set back to the value of the last change tells of nothing.
    EXPECT_FLOAT_EQ(hud.CurrentZoom(), 0.6F);
    EXPECT_EQ(changes, 1);
    hud.ZoomChanged.UnsubscribeAll(&Level());
}

// The reload button stands for a partly used clip only: a full clip needs none and an empty one reloads by itself.
TEST_F(PlayedMission, TheReloadButtonShowsForAPartlyUsedClipAndTheSliderTintsBeyondTheWeaponsZoom) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    shooting::CharacterShooter& player = *Level().Player();
    HUD& hud = *Level().HUD();
    const int clip = Level().PlayerWeapon()->UpgradedParams().ClipSize();
    ASSERT_GT(clip, 1);
    const struct {
        int ammo;
        bool blocked;
        bool shown;
    } cases[] = {{clip, false, false}, {clip - 1, false, true}, {0, false, false}, {clip - 1, true, false}};
    for (const auto& c : cases) {
        hud.SetBlockReload(c.blocked);
        player.SetCurrentAmmo(c.ammo);
        player.CurrentAmmoChanged(c.ammo);
        EXPECT_EQ(static_cast<bool>(Game().Find("Reload")), c.shown) << c.ammo << (c.blocked ? " blocked" : "");
    }
    hud.SetBlockReload(false);

    // The track's background turns blue once the camera's level of zoom is beyond the weapon's own.
    shooting::CameraMovement& camera = *player.CameraMovement();
    const int beyond = static_cast<int>(Level().PlayerWeapon()->UpgradedParams().MaxZoom()) + 1;
    const Image& background = *Game().Find("Zoom/Track/BG")->GetComponent<Image>();
    camera.OnZoomToggle(beyond);
    EXPECT_EQ(background.GetColor(), Color(0.3F, 0.5F, 1, 1));
    camera.OnZoomToggle(1);
    EXPECT_EQ(background.GetColor(), Color::White);
}

TEST_F(PlayedMission, TheFireKeyIsDeadWhileShootingIsBlocked) {
    Boot(Veteran);
    Open("RushHour");
    Start();
    ZoomIn();
    const int fullClip = Level().Player()->CurrentAmmo();
    InputFeed::KeyPress(Key::Space);
    Game().Seconds(1);
    Level().BlockShoot(true);
    InputFeed::KeyRelease(Key::Space);
    Game().Seconds(1);
    Game().PressKey(Key::Space);
    Game().Seconds(1);
    EXPECT_EQ(Level().Player()->CurrentAmmo(), fullClip);
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(PlayedMission, AFastDailyMissionOffersItsLentWeaponAtTheBestDiscount) {
    Boot({.primaryMissions = 9});
    Open("GreywaterDaily");
    Game().ExpectText("Daily mission 1");
    Start();
    EXPECT_FALSE(Game().Find("DailyMissionWeaponPopup"));
    EventManager::ThrowEvent(EventType::WinMission);
    Game().Wait("DailyMissionWeaponOffer");
    Game().ExpectText("Daily mission 1 complete");
    EXPECT_FLOAT_EQ(Level().PlayerWeapon()->Discount(), 0.5F);
}

// The day's weapon popup goes as soon as it is closed: its frame's tweeners play as it opens, not backwards as it goes.
TEST_F(PlayedMission, TheDailyWeaponPopupGoesAtOnceWhenClosed) {
    Boot({.primaryMissions = 9});
    Open("GreywaterDaily");
    Game().ExpectText("Daily mission 1");
    const Ref<SceneObject> popup = Game().Find("DailyMissionWeaponPopup");
    ASSERT_TRUE(popup);
    Game().Seconds(1);
    Game().Tap("DailyMissionWeaponPopup/Close");
    EXPECT_FALSE(popup->ActiveSelf());
}

// A city's last spec op unlocks the next city, which the game server's configuration has celebrated when the player
// leaves the mission, in place of the new city's popup over the won screen; the celebration shows the coins'
// multiplier that the new city raises on the server, if it raises one, and leads to the hub.
TEST_F(PlayedMission, TheLastSpecOpCelebratesTheNextCityWithTheCoinsMultiplierItRaises) {
    const struct {
        const char* factors;     // of the stand-in's top regions
        const char* multiplier;  // none when the new city raises none
    } servers[] = {
        {nullptr, nullptr},
        {R"({"topRegion": [{"from": 1}, {"from": 2, "cost": 1.25, "reward": 1.25, "iap": 1.1}]})", "1.25"},
    };
    for (const auto& server : servers) {
        SCOPED_TRACE(server.multiplier ? server.multiplier : "none");
        Boot({.primaryMissions = 9, .specOpsMissions = 4});
        if (server.factors) {
            Game().Server().WithWorld([&](backend::World& world) {
                world.SetContent("backend/currency_multipliers.json", JsonValue::Parse(server.factors));
            });
        }
        Open("LastCrossing");
        Start();
        EventManager::ThrowEvent(EventType::WinMission);
        Game().Wait("WinChooser", 20);
        EXPECT_FALSE(Game().Find("NewCityPopup/Continue"));
        // What the won screen has to say first, then the way out once it can be touched.
        for (int popups = 0; popups < 10 && !Game().ShowsText("Good job"); ++popups) {
            Game().Seconds(1);
            for (const char* button : {"CollectLevelUp", "HeadshotChallengeCompletePopupUi/Frame/Header/Close",
                                       "HeadshotChallengeLastChancePopup/Frame/Buttons/Lose", "Ok", "Next"}) {
                const Ref<SceneObject> shown = Game().Find(button);
                if (!shown || !shown->ActiveInHierarchy()) continue;
                try {
                    Game().Wait(button, 5);
                } catch (const std::exception&) {
                    continue;  // covered by what comes first
                }
                Game().Tap(button);
                break;
            }
        }
        Game().Wait("TapArea", 20);
        Game().ExpectText("You have unlocked city 2");
        Game().ExpectText("Port Sorrel");
        Game().Seconds(1.5);
        if (server.multiplier) {
            Game().Tap("TapArea");
            Game().Seconds(1.5);
            Game().ExpectText("Coin rewards are now multiplied by");
            Game().ExpectText(server.multiplier);
            if (const char* folder = std::getenv("KARVEX_SHOTS")) {
                Game().Screenshot(std::string(folder) + "/new_city_celebration_multiplier.png");
            }
        }
        Game().Tap("TapArea");
        EXPECT_TRUE(Game().RunUntil([] { return App::State() == AppState::Menus; }, 20));
    }
}

TEST_F(PlayedMission, OnlyAWonMissionTellsTheServerHowFarTheCampaignHasCome) {
    Boot({.primaryMissions = 5, .specOpsMissions = 1});
    ASSERT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }));
    Game().Seconds(1);
    Game().Server().ForgetRequests();
    Open("RushHour");
    Start();
    EventManager::ThrowEvent(EventType::FailMission);
    Game().Wait("LostMission");
    Game().Seconds(1);
    EXPECT_TRUE(Game().Server().Requests("syncPlayerCampaign").empty());

    Game().Tap("Retry");
    Game().Wait("Briefing/Start");
    Start();
    EventManager::ThrowEvent(EventType::WinMission);
    Game().Wait("WinChooser");
    Game().Seconds(1);
    const auto reports = Game().Server().Requests("syncPlayerCampaign");
    ASSERT_EQ(reports.size(), 1U);
    // The sixth primary mission and the second spec op are the next to play.
    EXPECT_EQ(reports[0].body["topRegion"].AsInt(), 0);
    EXPECT_EQ(reports[0].body["topPrimary"].AsInt(), 5);
    EXPECT_EQ(reports[0].body["topSpecOps"].AsInt(), 1);
}

TEST_F(PlayedMission, ASyncerThatFollowsNoMissionReportsWhenAsked) {
    Boot({.primaryMissions = 5, .specOpsMissions = 1});
    ASSERT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }));
    Game().Seconds(1);
    Game().Server().ForgetRequests();
    profile::SinglePlayerProgressSyncer syncer;
    syncer.ReportProgress();
    Game().Seconds(1);
    const auto reports = Game().Server().Requests("syncPlayerCampaign");
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].body["topRegion"].AsInt(), 0);
    EXPECT_EQ(reports[0].body["topPrimary"].AsInt(), 5);
    EXPECT_EQ(reports[0].body["topSpecOps"].AsInt(), 1);
    syncer.Dispose();
}

TEST_F(PlayedMission, RetriesLeaveNoObjectsBehind) {
    Boot(Veteran);
    std::vector<std::size_t> objects;
    for (int run = 0; run < 5; ++run) {
        App::User().RefillEnergy();
        Open("Lookouts");
        Start();
        objects.push_back(SceneObject::All(true).size());
    }
    EXPECT_LE(objects.back(), objects[1] + 10);  // People's looks are drawn at random.
}

// The clip's row holds an icon for each round, at equal steps from its left edge, and its frame grows around them.
TEST_F(PlayedMission, TheClipRowLaysOutAnIconForEachRoundInsideItsFrame) {
    Boot({.primaryMissions = 2});
    Open("TheCourier");
    Start();
    const int rounds = Level().Player()->CurrentAmmo();
    ASSERT_GT(rounds, 1);
    const Ref<SceneObject> row = Game().Find("TouchFire/Clip/Rounds");
    ASSERT_TRUE(row);
    ASSERT_EQ(row->GetTransform().ChildCount(), rounds);
    for (int index = 0; index < rounds; ++index) {
        EXPECT_FLOAT_EQ(row->GetTransform().GetChild(index).LocalPosition().x, 18.0F * index) << index;
    }
    // The icons are 34 wide and overlap by 16.
    const auto rowRect = row->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rowRect->Width(), 18.0F * (rounds - 1) + 34);
    const Rect frame = Game().Find("TouchFire/Clip")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LE(frame.x, rowRect->ScreenRect().x);
    EXPECT_GE(frame.x + frame.width, rowRect->ScreenRect().x + rowRect->ScreenRect().width);
}

// The start lights count a skeet round in on game time, a second a step, and then tell the scene with "StartDelay";
// a pause holds the count where it is.
TEST_F(PlayedMission, TheStartLightsCountARoundInOverFourSecondsOfGameTime) {
    Boot({.primaryMissions = 1});
    Open("TheCourier");
    Start();
    const Ref<OlympicLights> panel = Level().OlympicLights();
    ASSERT_TRUE(panel);
    int delays = 0;
    EventManager::Instance()->NotifEvent.Subscribe(&Level(), [&](const Event& event) {
        if (event.eventType == EventType::Custom && event.parameters == std::vector<std::string>{"StartDelay"})
            ++delays;
    });
    const auto looks = [&] {
        std::string shown;
        for (const char* light : {"First", "Second", "Third"}) {
            const Transform& lamp = *panel->GetTransform().Find(light);
            for (const char* look : {"Off", "Red", "Green"}) {
                if (lamp.Find(look)->GetSceneObject().ActiveSelf()) shown += look[0];
            }
        }
        return shown;
    };

    SceneObject& timer = SceneObject::Create("Timer");
    timer.SetActive(false);
    timer.AddComponent<AudioSource>();
    timer.AddComponent<OlympicTimer>();
    timer.SetActive(true);
    Game().Seconds(0.5);
    EXPECT_TRUE(panel->GetSceneObject().ActiveSelf());
    EXPECT_EQ(looks(), "OOO");
    Game().Seconds(1);
    EXPECT_EQ(looks(), "ROO");
    GameTime::Pause();
    Game().Seconds(3);
    EXPECT_EQ(looks(), "ROO") << "held by the pause";
    GameTime::Resume();
    Game().Seconds(1);
    EXPECT_EQ(looks(), "RRO");
    Game().Seconds(1);
    EXPECT_EQ(looks(), "GGG");
    EXPECT_EQ(delays, 0);
    Game().Seconds(1);
    EXPECT_EQ(delays, 1);
    EXPECT_FALSE(panel->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(timer.ActiveSelf());
}

// A city's scene adds its details, before the mission, only on a tier that affords them; the lower tiers get the
// mission alone.
TEST_F(PlayedMission, ACityAddsItsDetailsBeforeTheMissionOnlyOnATierThatAffordsThem) {
    Boot({.primaryMissions = 3});
    const Tracked watcher;
    std::vector<std::string> added;
    Scenes::SceneLoaded().Subscribe(&watcher, [&added](const Scene& scene, LoadSceneMode mode) {
        if (mode == LoadSceneMode::Additive) added.push_back(scene.Name());
    });
    const struct {
        graphics::KarvexBaseQuality quality;
        std::vector<std::string> expected;
    } cases[] = {
        {graphics::KarvexBaseQuality::Low, {"RushHour"}},
        {graphics::KarvexBaseQuality::Mid, {"RushHour"}},
        {graphics::KarvexBaseQuality::High, {"GreywaterDetails", "RushHour"}},
    };
    for (const auto& [quality, expected] : cases) {
        SCOPED_TRACE(EnumName(quality));
        App::Quality().SetQuality(quality, true);
        added.clear();
        Open("RushHour");
        // The mission's interface is added by the mission itself, not by the city.
        std::erase(added, "GameUI");
        EXPECT_EQ(added, expected);
        EXPECT_EQ(static_cast<bool>(Scenes::Find("GreywaterDetails")), expected.size() == 2);
    }
}
}  // namespace
}  // namespace karvex::level
