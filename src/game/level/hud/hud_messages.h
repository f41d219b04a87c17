#pragma once

#include <optional>
#include <vector>

#include "base/enum.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/scene_object.h"

namespace karvex {
class Tweener;
}

namespace karvex::level {

KARVEX_ENUM(TutorialMessage, Movement, MovementMouse, MovementTouch, Shoot, ShootMouse, ShootTouch, Target, ZoomSlider,
            Zoom2, ZoomSlider2, ZoomMouseWheel, SeeTarget, Distance, DistanceOffset, Wind, WindOffset, Wanted,
            WantedPhoto, HoldBreathStart, HoldBreathMinTime, HoldBreathMaxTime);

/// A message that shows only if the player is looking through the scope when it is switched on.
class ZoomTutorialMessageToggler : public Component {
public:
    void Describe(Fields& fields) override;

    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled);
    bool IsActive() const;
    /// Brings the message's visibility up to date; writing `IsEnabled` runs it.
    virtual void UpdateUi();

private:
    bool _isEnabled = false;
    /// They show and hide with the message.
    std::vector<Ref<SceneObject>> _dependencies;
};

/// The same, with tweens that bring the message in and take it out.
class TweennedZoomTutorialMessageToggler : public ZoomTutorialMessageToggler {
public:
    void Describe(Fields& fields) override;
    void UpdateUi() override;

private:
    void OnCreate() override;
    void OnTweenFinished();

    std::vector<Ref<Tweener>> _tweeners;
    bool _isHiding = false;
    int _waitingTweeners = 0;
};

/// The HUD's one tutorial message at a time, its headshot celebration and its reloading warning.
class HUDMessages : public Component {
public:
    void Describe(Fields& fields) override;

    /// Closes any other.
    void ShowTutorial(TutorialMessage message);
    void CloseTutorials();
    bool IsShowing(TutorialMessage message) const;
    /// Its object's own flag, whoever set it.
    bool IsShowingZoomSliderTutorial() const;

    void ShowMovementTutorial() { ShowTutorial(TutorialMessage::Movement); }
    void ShowMovementMouseTutorial() { ShowTutorial(TutorialMessage::MovementMouse); }
    void ShowMovementTouchTutorial() { ShowTutorial(TutorialMessage::MovementTouch); }
    void ShowShootTutorial() { ShowTutorial(TutorialMessage::Shoot); }
    void ShowShootMouseTutorial() { ShowTutorial(TutorialMessage::ShootMouse); }
    void ShowShootTouchTutorial() { ShowTutorial(TutorialMessage::ShootTouch); }
    void ShowTargetTutorial() { ShowTutorial(TutorialMessage::Target); }
    void ShowZoomSliderTutorial() { ShowTutorial(TutorialMessage::ZoomSlider); }
    void ShowZoom2Tutorial() { ShowTutorial(TutorialMessage::Zoom2); }
    void ShowZoomSlider2Tutorial() { ShowTutorial(TutorialMessage::ZoomSlider2); }
    void ShowZoomMouseWheelTutorial() { ShowTutorial(TutorialMessage::ZoomMouseWheel); }
    void ShowSeeTargetTutorial() { ShowTutorial(TutorialMessage::SeeTarget); }
    void ShowDistanceTutorial() { ShowTutorial(TutorialMessage::Distance); }
    void ShowDistanceOffsetTutorial() { ShowTutorial(TutorialMessage::DistanceOffset); }
    void ShowWindTutorial() { ShowTutorial(TutorialMessage::Wind); }
    void ShowWindOffsetTutorial() { ShowTutorial(TutorialMessage::WindOffset); }
    void ShowWantedTutorial() { ShowTutorial(TutorialMessage::Wanted); }
    void ShowWantedPhotoTutorial() { ShowTutorial(TutorialMessage::WantedPhoto); }
    void ShowHoldBreathStartTutorial() { ShowTutorial(TutorialMessage::HoldBreathStart); }
    void ShowHoldBreathMinTimeTutorial() { ShowTutorial(TutorialMessage::HoldBreathMinTime); }
    void ShowHoldBreathMaxTimeTutorial() { ShowTutorial(TutorialMessage::HoldBreathMaxTime); }

    /// For the winning shot it waits until the kill cam is over.
    void ShowHeadshotCelebration();
    void DoEndGameHeadshotCelebration();
    void ShowReloadingWarning() { _reloadingWarning->SetActive(true); }
    void HideReloadingWarning() { _reloadingWarning->SetActive(false); }
    /// For a while, each time the trigger is pulled where the weapon does not fire; zooming in hides it.
    void ShowZoomToFireWarning();
    void HideZoomToFireWarning();

private:
    void SetShown(TutorialMessage message, bool shown);
    Routine CelebrateHeadshot();
    Routine HideZoomToFireWarningLater();

    /// The object of a message; none when the layout leaves it out.
    Ref<SceneObject> Tutorial(TutorialMessage message) const;

    // Plain messages show by their object, scope messages through their toggler.
    Ref<SceneObject> _movementTutorial;
    Ref<SceneObject> _movementMouseTutorial;
    Ref<SceneObject> _movementTouchTutorial;
    Ref<SceneObject> _shootTutorial;
    Ref<SceneObject> _shootMouseTutorial;
    Ref<SceneObject> _shootTouchTutorial;
    Ref<SceneObject> _targetTutorial;
    Ref<SceneObject> _zoomSliderTutorial;
    Ref<SceneObject> _zoom2Tutorial;
    Ref<SceneObject> _zoomSlider2Tutorial;
    Ref<SceneObject> _zoomMouseWheelTutorial;
    Ref<SceneObject> _seeTargetTutorial;
    Ref<SceneObject> _distanceTutorial;
    Ref<SceneObject> _distanceOffsetTutorial;
    Ref<SceneObject> _windTutorial;
    Ref<SceneObject> _windOffsetTutorial;
    Ref<SceneObject> _wantedTutorial;
    Ref<SceneObject> _wantedPhotoTutorial;
    Ref<SceneObject> _holdBreathStartTutorial;
    Ref<SceneObject> _holdBreathMinTimeTutorial;
    Ref<SceneObject> _holdBreathMaxTimeTutorial;
    Ref<SceneObject> _headshotCelebration;
    Ref<SceneObject> _endGameHeadshotCelebration;
    Ref<SceneObject> _reloadingWarning;
    Ref<SceneObject> _zoomToFireWarning;
    /// Seconds.
    float _zoomToFireWarningTime = 2.5F;
    RoutineHandle _zoomToFireTimer;
    std::optional<TutorialMessage> _current;
};

/// Plays its tweens once each time its object is shown, and hides it when its animation ends.
class HeadshotCelebration : public Component {
public:
    void Describe(Fields& fields) override;

    /// Bound in the template to the end of the animation: rewinds and stops both tweens, and hides the object.
    void OnAnimationFinished();

private:
    void OnEnable() override;

    Ref<Tweener> _alphaTweener;
    Ref<Tweener> _colorTweener;
};

}  // namespace karvex::level
