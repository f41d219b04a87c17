#include "game/level/tutorials/tutorials.h"

#include "engine/scene/time.h"
#include "game/app/app.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/camera/sight_control.h"
#include "game/shooting/player/character_shooter.h"

namespace karvex::level {
namespace {

constexpr float DistanceIndicatorTime = 1;
constexpr float DistanceGraduationTime = 3;

}  // namespace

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
    fields("_showDialogDelay", _showDialogDelay);
    fields.Required("_targetArrow", _targetArrow);
}

void Tutorial::OnStart() {
    TutorialBase::OnStart();
    _targetArrow->SetActive(false);
    LevelController::Instance()->StateChanged.Subscribe(this, &Tutorial::OnStateChanged);
}

void Tutorial::OnStateChanged() {
    if (_targetArrow && LevelController::IsInState(LevelState::KillCam)) _targetArrow->SetActive(false);
}

void Tutorial::OnMissionStart() {
    Player().CameraMovement()->OnSwitchAiming.Subscribe(this, &Tutorial::OnSwitchAiming);
    Hud().SetShowZoomButton(false);
    Hud().SetShootButtonEnabled(false);
    StartRoutine(TeachLooking());
}

Routine Tutorial::TeachLooking() {
    co_await Seconds(_movementTutorialTime);
    Show(App::UseTouchControl() ? TutorialMessage::MovementTouch : TutorialMessage::Movement);
    co_await WaitForMovement();
    CloseMessages();
    co_await Seconds(_identifyTargetTime);

    Show(TutorialMessage::SeeTarget);
    _targetArrow->SetActive(true);
    co_await Seconds(_zoomTutorialTime);
    Hud().SetShowZoomButton(true);
    Show(TutorialMessage::ZoomSlider);
}

Routine Tutorial::WaitForMovement() {
    const Ref<Transform> view = &Player().CameraMovement()->GetTransform();
    Vector3 lastForward = view->Forward();
    float movement = 0;
    for (float elapsed = 0; movement < _movementTutorialDuration && elapsed < _movementTutorialTimeDuration;
         elapsed += Time::DeltaTime()) {
        co_await NextFrame();
        movement += Vector3::Distance(view->Forward(), lastForward);
        lastForward = view->Forward();
    }
}

void Tutorial::OnSwitchAiming() {
    const bool isAiming = Player().CameraMovement()->IsAiming();
    if (std::exchange(_wasAiming, isAiming) == isAiming) return;
    if (isAiming) {
        StartRoutine(TeachShooting());
    } else {
        Show(TutorialMessage::ZoomSlider);
    }
}

Routine Tutorial::TeachShooting() {
    if (!std::exchange(_showedTargetTutorial, true)) {
        Show(TutorialMessage::Target);
        Hud().SetShootButtonEnabled(false);
        co_await Seconds(_targetTutorialDuration);
    }
    Hud().SetShootButtonEnabled(true);
    if (_wasAiming) Show(App::UseTouchControl() ? TutorialMessage::ShootTouch : TutorialMessage::Shoot);
}

void TutorialZoom::Describe(Fields& fields) {
    fields("_sliderReminderTime", _sliderReminderTime);
}

Routine TutorialZoom::Remind() {
    co_await Seconds(_sliderReminderTime);
    Show(TutorialMessage::ZoomSlider2);
}

void TutorialZoom::OnFirstZoom() {
    _reminder.Stop();
    CloseMessages();
    Hud().SetShootButtonEnabled(true);
}

void TutorialDistance::OnStart() {
    if (!App::DisableBallistics()) TutorialBase::OnStart();
}

void TutorialDistance::OnUpdate() {
    if (_message) Show(*_message);
}

Routine TutorialDistance::Teach() {
    Hud().SetShootButtonEnabled(false);
    co_await Seconds(DistanceIndicatorTime);
    _message = TutorialMessage::Distance;
    co_await Seconds(DistanceGraduationTime);
    Player().SightControl()->SetShowHelper(true);
    _message = TutorialMessage::DistanceOffset;
    Hud().SetShootButtonEnabled(true);
}

void TutorialWind::Describe(Fields& fields) {
    fields("_indicatorTime", _indicatorTime);
    fields("_graduationTime", _graduationTime);
}

void TutorialWind::OnStart() {
    if (!App::DisableBallistics()) TutorialBase::OnStart();
}

Routine TutorialWind::Teach() {
    Hud().SetShootButtonEnabled(false);
    co_await Seconds(_indicatorTime);
    Show(TutorialMessage::Wind);
    co_await Seconds(_graduationTime);
    Player().SightControl()->SetShowHelper(true);
    Hud().SetShootButtonEnabled(true);
    Show(TutorialMessage::WindOffset);
}

void TutorialWanted::Describe(Fields& fields) {
    fields("_tutorialPhotoDelay", _tutorialPhotoDelay);
    fields("_tutorialPhotoDuration", _tutorialPhotoDuration);
    fields("_tutorialDuration", _tutorialDuration);
}

void TutorialWanted::OnMissionStart() {
    Hud().Paused.Subscribe(this, [] { Show(TutorialMessage::Wanted); });
    StartRoutine(Teach());
}

Routine TutorialWanted::Teach() {
    co_await Seconds(_tutorialPhotoDelay);
    Show(TutorialMessage::WantedPhoto);
    co_await Seconds(_tutorialPhotoDuration);
    Show(TutorialMessage::Wanted);
    co_await Seconds(_tutorialDuration);
    CloseMessages();
}

void TutorialBuyWeapon::Describe(Fields& fields) {
    fields("_showDialogDelay", _showDialogDelay);
}

}  // namespace karvex::level
