#include "game/level/hud/hud_messages.h"

#include "engine/tween/tweener.h"
#include "framework/core/utils/component_extensions.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/player/character_shooter.h"

namespace karvex::level {

KARVEX_COMPONENT(ZoomTutorialMessageToggler);
KARVEX_COMPONENT(TweennedZoomTutorialMessageToggler);
KARVEX_COMPONENT(HUDMessages);
KARVEX_COMPONENT(HeadshotCelebration);

void ZoomTutorialMessageToggler::Describe(Fields& fields) {
    fields("dependencies", _dependencies);
}

void ZoomTutorialMessageToggler::SetIsEnabled(bool enabled) {
    _isEnabled = enabled;
    UpdateUi();
}

bool ZoomTutorialMessageToggler::IsActive() const {
    // The HUD shows and closes its messages also before the player exists and after the level is gone: not aiming.
    const Ref<LevelController> level = LevelController::Instance();
    return _isEnabled && level && level->Player() && level->Player()->CameraMovement()->IsAiming();
}

void ZoomTutorialMessageToggler::UpdateUi() {
    GetSceneObject().SetActive(IsActive());
    for (const Ref<SceneObject>& dependency : _dependencies) core::SetActive(dependency, IsActiveAndEnabled());
}

void TweennedZoomTutorialMessageToggler::Describe(Fields& fields) {
    ZoomTutorialMessageToggler::Describe(fields);
    fields.Required("tweeners", _tweeners);
}

void TweennedZoomTutorialMessageToggler::OnCreate() {
    for (const Ref<Tweener>& tweener : _tweeners) {
        tweener->Finished.Subscribe(this, &TweennedZoomTutorialMessageToggler::OnTweenFinished);
    }
}

void TweennedZoomTutorialMessageToggler::UpdateUi() {
    const bool isActiveSelf = GetSceneObject().ActiveSelf();
    if (IsActive()) {
        if (isActiveSelf && !_isHiding) return;
        GetSceneObject().SetActive(true);
        _isHiding = false;
        for (const Ref<Tweener>& tweener : _tweeners) tweener->PlayForward();
    } else if (isActiveSelf) {
        // A message that is hiding already starts its way out again, with a fresh count.
        _isHiding = true;
        _waitingTweeners = static_cast<int>(_tweeners.size());
        for (const Ref<Tweener>& tweener : _tweeners) tweener->PlayReverse();
    }
}

void TweennedZoomTutorialMessageToggler::OnTweenFinished() {
    if (!_isHiding || --_waitingTweeners > 0) return;
    GetSceneObject().SetActive(false);
    _isHiding = false;
}

void HUDMessages::Describe(Fields& fields) {
    // Plain messages show by their object, scope messages through their toggler.
    fields("_movementTutorial", _movementTutorial);
    fields("_movementMouseTutorial", _movementMouseTutorial);
    fields("_movementTouchTutorial", _movementTouchTutorial);
    fields("_shootTutorial", _shootTutorial);
    fields("_shootMouseTutorial", _shootMouseTutorial);
    fields("_shootTouchTutorial", _shootTouchTutorial);
    fields("_targetTutorial", _targetTutorial);
    fields("_zoomSliderTutorial", _zoomSliderTutorial);
    fields("_zoom2Tutorial", _zoom2Tutorial);
    fields("_zoomSlider2Tutorial", _zoomSlider2Tutorial);
    fields("_zoomMouseWheelTutorial", _zoomMouseWheelTutorial);
    fields("_seeTargetTutorial", _seeTargetTutorial);
    fields("_distanceTutorial", _distanceTutorial);
    fields("_distanceOffsetTutorial", _distanceOffsetTutorial);
    fields("_windTutorial", _windTutorial);
    fields("_windOffsetTutorial", _windOffsetTutorial);
    fields("_wantedTutorial", _wantedTutorial);
    fields("_wantedPhotoTutorial", _wantedPhotoTutorial);
    fields("_holdBreathStartTutorial", _holdBreathStartTutorial);
    fields("_holdBreathMinTimeTutorial", _holdBreathMinTimeTutorial);
    fields("_holdBreathMaxTimeTutorial", _holdBreathMaxTimeTutorial);
    fields.Required("_headshotCelebration", _headshotCelebration);
    fields.Required("_endGameHeadshotCelebration", _endGameHeadshotCelebration);
    fields.Required("_reloadingWarning", _reloadingWarning);
    fields.Required("_zoomToFireWarning", _zoomToFireWarning);
    fields("_zoomToFireWarningTime", _zoomToFireWarningTime);
}

void HUDMessages::ShowZoomToFireWarning() {
    _zoomToFireWarning->SetActive(true);
    _zoomToFireTimer.Stop();
    _zoomToFireTimer = StartRoutine(HideZoomToFireWarningLater());
}

void HUDMessages::HideZoomToFireWarning() {
    _zoomToFireTimer.Stop();
    _zoomToFireWarning->SetActive(false);
}

Routine HUDMessages::HideZoomToFireWarningLater() {
    co_await Seconds(_zoomToFireWarningTime);
    _zoomToFireWarning->SetActive(false);
}

Ref<SceneObject> HUDMessages::Tutorial(TutorialMessage message) const {
    switch (message) {
        case TutorialMessage::Movement: return _movementTutorial;
        case TutorialMessage::MovementMouse: return _movementMouseTutorial;
        case TutorialMessage::MovementTouch: return _movementTouchTutorial;
        case TutorialMessage::Shoot: return _shootTutorial;
        case TutorialMessage::ShootMouse: return _shootMouseTutorial;
        case TutorialMessage::ShootTouch: return _shootTouchTutorial;
        case TutorialMessage::Target: return _targetTutorial;
        case TutorialMessage::ZoomSlider: return _zoomSliderTutorial;
        case TutorialMessage::Zoom2: return _zoom2Tutorial;
        case TutorialMessage::ZoomSlider2: return _zoomSlider2Tutorial;
        case TutorialMessage::ZoomMouseWheel: return _zoomMouseWheelTutorial;
        case TutorialMessage::SeeTarget: return _seeTargetTutorial;
        case TutorialMessage::Distance: return _distanceTutorial;
        case TutorialMessage::DistanceOffset: return _distanceOffsetTutorial;
        case TutorialMessage::Wind: return _windTutorial;
        case TutorialMessage::WindOffset: return _windOffsetTutorial;
        case TutorialMessage::Wanted: return _wantedTutorial;
        case TutorialMessage::WantedPhoto: return _wantedPhotoTutorial;
        case TutorialMessage::HoldBreathStart: return _holdBreathStartTutorial;
        case TutorialMessage::HoldBreathMinTime: return _holdBreathMinTimeTutorial;
        case TutorialMessage::HoldBreathMaxTime: return _holdBreathMaxTimeTutorial;
    }
    return {};
}

void HUDMessages::ShowTutorial(TutorialMessage message) {
    // The message that is up already is left up rather than closed and shown again: the lessons that assert theirs in
    // every frame would otherwise restart its tweens in every frame. Any other message is closed first.
    if (_current != message) CloseTutorials();
    _current = message;
    SetShown(message, true);
}

void HUDMessages::CloseTutorials() {
    _current.reset();
    // The messages' declared order, in which they close.
    for (const TutorialMessage message : EnumValues<TutorialMessage>()) SetShown(message, false);
}

bool HUDMessages::IsShowing(TutorialMessage message) const {
    const Ref<SceneObject> shown = Tutorial(message);
    return shown && shown->ActiveSelf();
}

bool HUDMessages::IsShowingZoomSliderTutorial() const {
    return IsShowing(TutorialMessage::ZoomSlider);
}

void HUDMessages::SetShown(TutorialMessage message, bool shown) {
    // A HUD may be laid out without some of the messages.
    const Ref<SceneObject> object = Tutorial(message);
    if (!object) return;
    if (const auto toggler = object->GetComponent<ZoomTutorialMessageToggler>()) {
        toggler->SetIsEnabled(shown);
    } else {
        object->SetActive(shown);
    }
}

void HUDMessages::ShowHeadshotCelebration() {
    // On the level, because the kill cam switches this panel off.
    LevelController::Instance()->StartRoutine(CelebrateHeadshot());
}

Routine HUDMessages::CelebrateHeadshot() {
    const Ref<HUDMessages> self = this;
    // By then a winning shot has started the kill cam: its win event comes a frame after the last kill, and may come
    // after this routine within that frame.
    co_await Frames(2);
    if (!self) co_return;
    if (LevelController::IsInState(LevelController::LevelState::KillCam)) {
        // The level's own end of the kill cam rather than the replay's: it also comes when there is no replay to play
        // (no rig, or a last shot that hit nothing), where the replay's end never would.
        LevelController::Instance()->KillCamFinished.Subscribe(this, &HUDMessages::DoEndGameHeadshotCelebration);
    } else {
        _headshotCelebration->SetActive(true);
    }
}

// A panel destroyed while it waits for the kill cam's end is dropped from that event with it, as every subscription
// ends with its owner.
void HUDMessages::DoEndGameHeadshotCelebration() {
    _endGameHeadshotCelebration->SetActive(true);
    LevelController::Instance()->KillCamFinished.UnsubscribeAll(this);
}

void HeadshotCelebration::Describe(Fields& fields) {
    fields.Required("_alphaTweener", _alphaTweener);
    fields.Required("_colorTweener", _colorTweener);
    fields.Method("OnAnimationFinished", &HeadshotCelebration::OnAnimationFinished);
}

void HeadshotCelebration::OnEnable() {
    for (const Ref<Tweener>& tweener : {_alphaTweener, _colorTweener}) {
        tweener->SetEnabled(true);
        tweener->PlayForward();
    }
}

void HeadshotCelebration::OnAnimationFinished() {
    for (const Ref<Tweener>& tweener : {_alphaTweener, _colorTweener}) {
        tweener->ResetToBeginning();
        tweener->SetEnabled(false);
    }
    GetSceneObject().SetActive(false);
}

}  // namespace karvex::level
