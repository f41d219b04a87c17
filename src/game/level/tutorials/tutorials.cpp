/*
 * Holds the scripted lessons that missions carry: looking and shooting, zoom, distance, wind, the
 * wanted photo and buying a weapon. Each hooks into the steps of TutorialBase, and most then run a
 * timed routine that shows HUD messages one after another. Several lessons hold back the shoot
 * button until their explanation is over, so a routine that stops early would leave it disabled.
 * The delays are mostly fields filled in through Describe.
 */
#include "game/level/tutorials/tutorials.h"

#include "engine/scene/time.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "game/app/app.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/camera/sight_control.h"
#include "game/shooting/player/character_shooter.h"

namespace karvex::level {

KARVEX_COMPONENT(Tutorial);
KARVEX_COMPONENT(TutorialZoom);
KARVEX_COMPONENT(TutorialDistance);
KARVEX_COMPONENT(TutorialWind);
KARVEX_COMPONENT(TutorialWanted);
KARVEX_COMPONENT(TutorialBuyWeapon);

void Tutorial::Describe(Fields& fields) {
    fields("_movementTutorialTime", _movementTutorialTime);
    fields("_movementTutorialDuration", _movementTutorialDuration);
    fields("_movementTutorialTimeDuration", _movementTutorialTimeDuration);
    fields("_identifyTargetTime", _identifyTargetTime);
    fields("_zoomTutorialTime", _zoomTutorialTime);
    fields("_targetTutorialDuration", _targetTutorialDuration);
    // Required because OnStart uses the arrow without a null check.
    fields.Required("_targetArrow", _targetArrow);
    fields("_showDialogDelay", _showDialogDelay);
}

void Tutorial::OnKillCamEnded() {
    // The lock is taken now, not when the dialog appears, so the buttons stay locked throughout
    // the delay. It also looks up a missing screen manager before the lambda below copies it.
    LockWonScreen();
    // On the application's dispatcher, which outlives the lesson: the dialog still shows if the lesson's object is
    // gone by then, so what it needs goes with it rather than a pointer to the lesson.
    core::MainThreadDispatcher::DispatchAfter(
        _showDialogDelay, [screenManager = _screenManager, lock = std::exchange(_winButtonsLockTask, std::nullopt)] {
            ShowDialogOverWonScreen(screenManager, lock, "DialogIntro");
        });
}

void Tutorial::OnStart() {
    TutorialBase::OnStart();
    _targetArrow->SetActive(false);
    // Must be set here, since OnMissionStart subscribes to it and WaitForMovement reads its
    // transform.
    _movement = Player().CameraMovement();
    _lastForward = _movement->GetTransform().Forward();
    LevelController::Instance()->StateChanged.Subscribe(this, &Tutorial::OnStateChanged);
}

void Tutorial::OnDestroy() {
    // The reference is empty when the lesson is destroyed before its start.
    if (_movement) _movement->OnSwitchAiming.Unsubscribe(this, &Tutorial::OnSwitchAiming);
}

void Tutorial::OnStateChanged() {
    // The state changes a last time as the level is torn down, when the arrow may already be gone.
    if (_targetArrow && LevelController::IsInState(LevelController::LevelState::KillCam))
        _targetArrow->SetActive(false);
}

void Tutorial::OnMissionStart() {
    _movement->OnSwitchAiming.Subscribe(this, &Tutorial::OnSwitchAiming);
    Hud().SetShowZoomButton(false);
    // Stays disabled until TeachShooting enables it, so the player has to zoom in before the first
    // shot.
    Hud().SetShootButtonEnabled(false);
    StartRoutine(TeachLooking());
}

Routine Tutorial::TeachLooking() {
    co_await Seconds(_movementTutorialTime);
    if (App::UseTouchControl()) {
        Messages().ShowMovementTouchTutorial();
    } else {
        Messages().ShowMovementTutorial();
    }
    co_await WaitForMovement();
    CloseMessages();
    co_await Seconds(_identifyTargetTime);

    Messages().ShowSeeTargetTutorial();
    _targetArrow->SetActive(true);
    co_await Seconds(_zoomTutorialTime);
    _targetArrow->SetActive(true);
    Hud().SetShowZoomButton(true);
    Messages().ShowZoomSliderTutorial();
}

Routine Tutorial::WaitForMovement() {
    // Looking about since the lesson began counts too, and one frame is always measured.
    const Ref<Transform> view = &_movement->GetTransform();
    float elapsed = 0;
    do {
        // Adds up the distance between successive view directions, so swinging left and back
        // counts twice instead of cancelling out. With directions of length 1, a quarter turn
        // within one frame adds about 1.41, and the same turn spread over many frames about 1.57.
        _acumulatedMovement += Vector3::Distance(view->Forward(), _lastForward);
        _lastForward = view->Forward();
        // The time limit ends the wait for a player who hardly moves, so the lesson cannot get
        // stuck here.
        elapsed += Time::DeltaTime();
        co_await EndOfFrame();
    } while (_acumulatedMovement < _movementTutorialDuration && elapsed < _movementTutorialTimeDuration);
}

void Tutorial::OnSwitchAiming() {
    const bool isAiming = _movement->IsAiming();
    // Acts only on a real change. If two events in a row find the player aiming, the second
    // returns here and starts no second routine.
    if (std::exchange(_wasAiming, isAiming) == isAiming) return;
    if (isAiming) {
        StartRoutine(TeachShooting());
    } else {
        Messages().ShowZoomSliderTutorial();
    }
}

Routine Tutorial::TeachShooting() {
    // The explanation and its pause come with the first zoom-in only; later ones go straight to
    // enabling the button.
    if (!std::exchange(_showedTargetTutorial, true)) {
        Messages().ShowTargetTutorial();
        Hud().SetShootButtonEnabled(false);
        co_await Seconds(_targetTutorialDuration);
    }
    Hud().SetShootButtonEnabled(true);
    // Zoomed out meanwhile: the zoom slider's message is up, and the shoot message would replace it unseen.
    if (!_wasAiming) co_return;
    if (App::UseTouchControl()) {
        Messages().ShowShootTouchTutorial();
    } else {
        Messages().ShowShootTutorial();
    }
}

void TutorialZoom::Describe(Fields& fields) {
    fields("_sliderReminderTime", _sliderReminderTime);
}

void TutorialZoom::OnUpdate() {
    if (!_runningTimer) return;
    _timer += Time::DeltaTime();
    // With a reminder time of 2 seconds and frames of 0.5, the fourth frame brings the timer to
    // 2.0 and shows the message. The timer is then switched off, so the reminder does not repeat
    // every frame.
    if (_timer < _sliderReminderTime) return;
    _runningTimer = false;
    _timer = 0;
    Messages().ShowZoomSlider2Tutorial();
}

void TutorialZoom::OnFirstZoom() {
    // A player who has found the zoom needs no reminder, so the pending one is cancelled.
    _runningTimer = false;
    _timer = 0;
    CloseMessages();
    Hud().SetShootButtonEnabled(true);
}

void TutorialDistance::OnStart() {
    // Off until the mission starts; destroyed, it still lasts until the end of the frame.
    SetEnabled(false);
    // Returning before the base's OnStart means that the lesson never listens to the level's
    // events.
    if (App::DisableBallistics()) return Destroy(*this);
    TutorialBase::OnStart();
}

// The message follows from _state on every frame, and Teach only moves the state on. While
// waiting, messages are closed each frame, including any shown from elsewhere.
void TutorialDistance::OnUpdate() {
    switch (_state) {
        case TutorialState::Waiting: CloseMessages(); break;
        case TutorialState::Distance: Messages().ShowDistanceTutorial(); break;
        case TutorialState::Offset: Messages().ShowDistanceOffsetTutorial(); break;
    }
}

// Shooting is blocked through both waits. The distance message comes after indicatorTime, and the
// sight helper, the offset message and the shoot button together after a further graduationTime.
Routine TutorialDistance::Teach() {
    _state = TutorialState::Waiting;
    Hud().SetShootButtonEnabled(false);
    co_await Seconds(indicatorTime);
    _state = TutorialState::Distance;
    co_await Seconds(graduationTime);
    Player().SightControl()->SetShowHelper(true);
    _state = TutorialState::Offset;
    Hud().SetShootButtonEnabled(true);
}

void TutorialWind::Describe(Fields& fields) {
    fields("_indicatorTime", _indicatorTime);
    fields("_graduationTime", _graduationTime);
}

void TutorialWind::OnStart() {
    if (App::DisableBallistics()) return Destroy(*this);
    TutorialBase::OnStart();
}

// Unlike the distance lesson, this shows each message once, at its own step, and not anew on every
// frame.
Routine TutorialWind::Teach() {
    Hud().SetShootButtonEnabled(false);
    co_await Seconds(_indicatorTime);
    Messages().ShowWindTutorial();
    co_await Seconds(_graduationTime);
    Player().SightControl()->SetShowHelper(true);
    Hud().SetShootButtonEnabled(true);
    Messages().ShowWindOffsetTutorial();
}

void TutorialWanted::Describe(Fields& fields) {
    fields("_tutorialPhotoDelay", _tutorialPhotoDelay);
    fields("_tutorialPhotoDuration", _tutorialPhotoDuration);
    fields("_tutorialDuration", _tutorialDuration);
}

void TutorialWanted::OnMissionStart() {
    // Subscribed before the routine starts and not removed by it, so a pause brings up the message
    // during the timed steps and after them.
    Hud().Paused.Subscribe(this, [this] { Messages().ShowWantedTutorial(); });
    StartRoutine(Teach());
}

// Each delay counts from the step before. With delays of 1, 2 and 3 seconds, the photo message
// appears at 1, the wanted message at 3, and everything closes at 6.
Routine TutorialWanted::Teach() {
    co_await Seconds(_tutorialPhotoDelay);
    Messages().ShowWantedPhotoTutorial();
    co_await Seconds(_tutorialPhotoDuration);
    Messages().ShowWantedTutorial();
    co_await Seconds(_tutorialDuration);
    CloseMessages();
}

void TutorialBuyWeapon::Describe(Fields& fields) {
    fields("_showDialogDelay", _showDialogDelay);
    // Registered under the name that OnKillCamEnded passes to Invoke; the two strings must stay
    // the same.
    fields.Method("ShowDialog", &TutorialBuyWeapon::ShowDialog);
}

void TutorialBuyWeapon::OnKillCamEnded() {
    // Locks the buttons for the whole delay. The token stays in the member here, whereas Tutorial
    // hands it to its delayed call.
    LockWonScreen();
    Invoke("ShowDialog", _showDialogDelay);
}

}  // namespace karvex::level
