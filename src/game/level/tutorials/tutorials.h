#pragma once

#include <optional>

#include "base/enum.h"
#include "engine/math/vector.h"
#include "game/level/tutorials/tutorial_base.h"

namespace karvex::shooting {
class CameraMovement;
}

namespace karvex::level {

/// The first lesson: look around, find the target, zoom in, shoot.
class Tutorial : public TutorialBase {
public:
    void Describe(Fields& fields) override;
    void ShowDialog() { ShowDialogOverWonScreen("DialogIntro"); }

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnMissionStart() override;
    void OnKillCamEnded() override;
    void OnStateChanged();
    void OnSwitchAiming();
    Routine TeachLooking();
    Routine WaitForMovement();
    Routine TeachShooting();

    float _movementTutorialTime = 0.8F;
    /// How far the view's direction must travel, on the unit sphere.
    float _movementTutorialDuration = 0.15F;
    float _movementTutorialTimeDuration = 5;
    float _identifyTargetTime = 0.4F;
    float _zoomTutorialTime = 2;
    float _targetTutorialDuration = 1.5F;
    Ref<SceneObject> _targetArrow;
    float _showDialogDelay = 2.5F;

    /// The player's camera, taken at start.
    Ref<shooting::CameraMovement> _movement;
    Vector3 _lastForward;
    float _acumulatedMovement = 0;
    bool _showedTargetTutorial = false;
    bool _wasAiming = false;
};

/// Reminds a player who has not touched the zoom.
class TutorialZoom : public TutorialBase {
public:
    void Describe(Fields& fields) override;

private:
    void OnMissionStart() override { _runningTimer = true; }
    void OnUpdate() override;
    void OnDestroy() override { StopListeningForFirstZoom(); }
    void OnFired() override {}
    void OnFirstZoom() override;
    bool WaitsForFirstZoom() const override { return true; }

    float _sliderReminderTime = 4;
    /// The reminder's timer, in game time from the mission's start; the first zoom stops it.
    bool _runningTimer = false;
    float _timer = 0;
};

/// Teaches reading the distance and aiming with its mark.
class TutorialDistance : public TutorialBase {
public:
    KARVEX_ENUM(TutorialState, Waiting, Distance, Offset);

private:
    void OnStart() override;
    /// Its update, which asserts the message of its state, runs from the mission's start.
    void OnMissionStart() override { SetEnabled(true); }
    void OnUpdate() override;
    void OnFirstZoom() override { StartRoutine(Teach()); }
    bool WaitsForFirstZoom() const override { return true; }
    Routine Teach();

    /// Seconds before the distance message shows, and then before the aim helper comes on.
    static constexpr float indicatorTime = 1;
    static constexpr float graduationTime = 3;

    /// Its message is asserted in every frame from the mission's start, so that it follows the scope; while waiting,
    /// no lesson's message stays up.
    TutorialState _state = TutorialState::Waiting;
};

/// Teaches reading the wind and aiming with its mark.
class TutorialWind : public TutorialBase {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnFirstZoom() override { StartRoutine(Teach()); }
    bool WaitsForFirstZoom() const override { return true; }
    Routine Teach();

    float _indicatorTime = 1;
    float _graduationTime = 3;
};

/// Points out the wanted person's photo.
class TutorialWanted : public TutorialBase {
public:
    void Describe(Fields& fields) override;

private:
    void OnMissionStart() override;
    Routine Teach();

    float _tutorialPhotoDelay = 1;
    float _tutorialPhotoDuration = 3;
    float _tutorialDuration = 4;
};

/// Sends the player shopping after the mission.
class TutorialBuyWeapon : public TutorialBase {
public:
    void Describe(Fields& fields) override;
    void ShowDialog() { ShowDialogOverWonScreen("DialogBuyWeapon"); }

private:
    void OnFired() override {}
    void OnKillCamEnded() override;

    float _showDialogDelay = 2.5F;
};

}  // namespace karvex::level
