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
    fields("_movementTutorial", _tutorials[TutorialMessage::Movement]);
    fields("_movementMouseTutorial", _tutorials[TutorialMessage::MovementMouse]);
    fields("_movementTouchTutorial", _tutorials[TutorialMessage::MovementTouch]);
    fields("_shootTutorial", _tutorials[TutorialMessage::Shoot]);
    fields("_shootMouseTutorial", _tutorials[TutorialMessage::ShootMouse]);
    fields("_shootTouchTutorial", _tutorials[TutorialMessage::ShootTouch]);
    fields("_targetTutorial", _tutorials[TutorialMessage::Target]);
    fields("_zoomSliderTutorial", _tutorials[TutorialMessage::ZoomSlider]);
    fields("_zoom2Tutorial", _tutorials[TutorialMessage::Zoom2]);
    fields("_zoomSlider2Tutorial", _tutorials[TutorialMessage::ZoomSlider2]);
    fields("_zoomMouseWheelTutorial", _tutorials[TutorialMessage::ZoomMouseWheel]);
    fields("_seeTargetTutorial", _tutorials[TutorialMessage::SeeTarget]);
    fields("_distanceTutorial", _tutorials[TutorialMessage::Distance]);
    fields("_distanceOffsetTutorial", _tutorials[TutorialMessage::DistanceOffset]);
    fields("_windTutorial", _tutorials[TutorialMessage::Wind]);
    fields("_windOffsetTutorial", _tutorials[TutorialMessage::WindOffset]);
    fields("_wantedTutorial", _tutorials[TutorialMessage::Wanted]);
    fields("_wantedPhotoTutorial", _tutorials[TutorialMessage::WantedPhoto]);
    fields("_holdBreathStartTutorial", _tutorials[TutorialMessage::HoldBreathStart]);
    fields("_holdBreathMinTimeTutorial", _tutorials[TutorialMessage::HoldBreathMinTime]);
    fields("_holdBreathMaxTimeTutorial", _tutorials[TutorialMessage::HoldBreathMaxTime]);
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

void HUDMessages::ShowTutorial(TutorialMessage message) {
    // The message that is up already is left up rather than closed and shown again: the lessons that assert theirs in
    // every frame would otherwise restart its tweens in every frame. Any other message is closed first.
    if (_current != message) CloseTutorials();
    _current = message;
    SetShown(message, true);
}

void HUDMessages::CloseTutorials() {
    _current.reset();
    for (const auto& [message, shown] : _tutorials) SetShown(message, false);
}

bool HUDMessages::IsShowing(TutorialMessage message) const {
    const auto found = _tutorials.find(message);
    return found != _tutorials.end() && found->second && found->second->ActiveSelf();
}

bool HUDMessages::IsShowingZoomSliderTutorial() const {
    return IsShowing(TutorialMessage::ZoomSlider);
}

void HUDMessages::SetShown(TutorialMessage message, bool shown) {
    const auto found = _tutorials.find(message);
    if (found == _tutorials.end() || !found->second) return;
    if (const auto toggler = found->second->GetComponent<ZoomTutorialMessageToggler>()) {
        toggler->SetIsEnabled(shown);
    } else {
        found->second->SetActive(shown);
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
