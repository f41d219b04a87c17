#pragma once

#include <functional>
#include <optional>

#include "base/signal.h"
#include "engine/scene/scene_object.h"
#include "framework/core/audio/audio_clip_info.h"
#include "game/shooting/camera/aim_input.h"
#include "game/shooting/player/real_time_step.h"

namespace karvex {
class ClipPlayer;
}

namespace karvex::shooting {

class SightControl;
class WeaponBob;

/// The player's view: turns it by drags, tilt and sway within the mission's limits, zooms, and switches to the scope.
/// Angles are degrees: yaw in x, and pitch in y, positive upwards.
class CameraMovement : public Component {
public:
    struct AimingInfo {
        bool IsZooming = false;
    };

    /// How input turns the view.
    struct Sensitivity {
        float mouse = 0;
        float touch = 0;
        /// How quickly the turn follows the finger.
        float touchAcceleration = 0;
        Vector2 accelerometer;
        // The curve that both touch and tilt go through.
        float power = 2;
        float linearity = 0.125F;
        /// While zoomed.
        float aimMultiplier = 1;
        /// The sensitivity is divided by the zoom to this power.
        float zoomPower = 0;
        Vector2 maxAccelerometer;
        Vector2 maxAccelerometerAiming;
    };

    /// Each frame, with the whole part of the zoom.
    Signal<int> OnZoomToggle;
    Signal<float> OnChangeZoomValue;
    Signal<AimingInfo> OnSwitchAiming;
    Signal<> FireDown;
    Signal<> FireUp;

    /// Hides the hip view's crosshair.
    static bool DeactivateAim();
    static void SetDeactivateAim(bool deactivate);
    /// Narrows the picture to what the scope shows, or gives it the whole screen back.
    static void SquerizeViewport(Camera& camera, bool reset);

    void Describe(Fields& fields) override;

    /// The view's own camera. It is bound to the camera on this object when the scene is read, so it is always set.
    const Ref<Camera>& GetCamera() const { return _myCamera; }
    const Ref<shooting::WeaponBob>& WeaponBob() const { return _weaponBob; }
    bool EnableWeaponCamera() const { return _weaponCamera->ActiveSelf(); }
    void SetEnableWeaponCamera(bool enable) { _weaponCamera->SetActive(enable); }

    // Zoom.
    virtual float CurrentZoom() const;
    virtual float GetZoom() const;
    bool IsAiming() const { return _currentZoom != 1; }
    void UpdateZoom();
    void ResetZoom();
    void ToggleAim() { StartRoutine(SwitchAiming()); }
    void ChangeZoomValue(float value) { OnChangeZoomValue(value); }
    /// In place of the player's zoom, except during a reload.
    std::optional<float> OverrideZoom() const { return _overrideZoom; }
    void SetOverrideZoom(std::optional<float> zoom) { _overrideZoom = zoom; }
    /// The scope's recoil.
    void ShootAnimation();

    // Input.
    void AimBegin(int touchId);
    void AimEnd(int touchId);
    void ResetAim() { _drag.Clear(); }
    void CalibrateAccelerometer() { _tilt.Calibrate(); }
    void CalibrateAndReset();
    void CloseYAxisSelection();
    /// Degrees a second, added once.
    Vector2 InsertInput() const { return _extraInput; }
    void SetInsertInput(Vector2 speed) { _extraInput = speed; }
    /// Turns the view by real time, so that it moves while the game is slowed or stopped.
    bool IgnoreTimeScale() const { return _ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }

    // The tuning of the input, before the zoom and the held breath scale it.
    float TouchSensivityBase() const { return _sensitivity.touch; }
    void SetTouchSensivityBase(float sensitivity) { _sensitivity.touch = sensitivity; }
    Vector2 AccelerometerSensivityBase() const { return _sensitivity.accelerometer; }
    void SetAccelerometerSensivityBase(Vector2 sensitivity) { _sensitivity.accelerometer = sensitivity; }
    float TouchAcceleration() const { return _sensitivity.touchAcceleration; }
    void SetTouchAcceleration(float acceleration) { _sensitivity.touchAcceleration = acceleration; }
    float AimSensivityMultiplier() const { return _sensitivity.aimMultiplier; }
    void SetAimSensivityMultiplier(float multiplier) { _sensitivity.aimMultiplier = multiplier; }
    float AccelerometerSensivityPower() const { return _sensitivity.power; }
    void SetAccelerometerSensivityPower(float power) { _sensitivity.power = power; }
    float AccelerometerLinearity() const { return _sensitivity.linearity; }
    void SetAccelerometerLinearity(float linearity) { _sensitivity.linearity = linearity; }
    float ZoomSensivityPower() const { return _sensitivity.zoomPower; }
    void SetZoomSensivityPower(float power) { _sensitivity.zoomPower = power; }
    Vector2 MaxAccelerometer() const { return _sensitivity.maxAccelerometer; }
    void SetMaxAccelerometer(Vector2 limit) { _sensitivity.maxAccelerometer = limit; }
    Vector2 MaxAccelerometerAiming() const { return _sensitivity.maxAccelerometerAiming; }
    void SetMaxAccelerometerAiming(Vector2 limit) { _sensitivity.maxAccelerometerAiming = limit; }
    /// The limit of the shaped tilt at the current zoom: the aiming one while zoomed in, else the hip view's.
    Vector2 MaxAccelerometerInput() const;

    float TouchSensivity() const;
    Vector2 AccelerometerSensivity() const { return _sensitivity.accelerometer * SensivityFactor(); }
    float MouseSensivity() const { return _sensitivity.mouse * SensivityFactor(); }
    /// How quickly the field of view follows the zoom.
    float FovChangeSpeed() const { return _fovChangeSpeedSlider; }

    // For the held breath.
    float SensivityMultiplier() const { return _sensivityMultiplier; }
    void SetSensivityMultiplier(float multiplier) { _sensivityMultiplier = multiplier; }
    float StabilityMultiplier() const { return _stabilityMultiplier; }
    void SetStabilityMultiplier(float multiplier) { _stabilityMultiplier = multiplier; }
    void FullRandomSpeed();

    // Where it points.
    Vector2 Angle() const { return _angle; }
    /// Brings both angles into -180..180.
    void SimplifyAngle();
    static float SimplifyAngleAxis(float angle);
    Vector2 MinRotation() const { return _minRotation; }
    Vector2 MaxRotation() const { return _maxRotation; }
    void SetAngleToForward();
    /// A point of the world to look at in place of taking input.
    std::optional<Vector3> OverrideMove() const { return _overrideMove; }
    void SetOverrideMove(std::optional<Vector3> point) { _overrideMove = point; }
    /// Also takes the target's direction as the aim.
    bool CheckIsInsideViewRange(const SceneObject& target);
    bool VerifyView(Vector3 direction) const;

    // The view follows the target, and ignores the player, until `ResetLookTo`.
    void LookTo(const Ref<SceneObject>& lookTo) { LookTo(lookTo, Vector3::Zero, _lookToSpeed, 0); }
    void LookTo(const Ref<SceneObject>& lookTo, Vector3 offset, float speed, float delay);
    void LookTo(const Ref<SceneObject>& lookTo, Vector3 offset, std::function<void()> onFinished);
    void LookTo(const Ref<SceneObject>& lookTo, Vector3 offset, float speed, float delay,
                std::function<void()> onFinished);
    void LookToGenericObject(const Ref<SceneObject>& lookTarget) { LookTo(lookTarget); }
    void ResetLookTo() { _lookTo.reset(); }

private:
    /// A look-to in force: it is set while it lasts, with its offset, turning rate and the game time it waits for.
    struct Look {
        Ref<SceneObject> target;
        Vector3 offset;
        float speed = 0;
        float startTime = 0;
    };

    void OnStart() override { StartRoutine(StartUp()); }
    void OnUpdate() override;
    void OnLateUpdate() override;
    Routine StartUp();
    Routine SwitchAiming();
    Routine Sway();
    void SwayTowards(Vector2 direction);

    void UpdateMovement();
    void FollowLookTarget(float step);
    void TurnByInput(float step);
    float SensivityFactor() const;
    Vector2 TouchSpeed(float step);
    Vector2 TiltSpeed() const;
    Vector2 SwaySpeed();
    void OfferRecalibration();
    Vector2 AngleTowards(Vector3 point) const;
    Vector2 Clamped(Vector2 angle) const;
    void ApplyAngle();
    Quaternion ParentRotation() const;

    Sensitivity _sensitivity;
    bool _clampXRotation = true;
    bool _clampYRotation = true;
    Vector2 _minRotation;
    Vector2 _maxRotation;
    /// Seconds from zooming in until the scope is at the eye.
    float _aimDelay = 0;
    /// The scope, and the hip view's crosshair.
    Ref<SceneObject> _crossHair;
    Ref<SceneObject> _crossHairView;
    Ref<shooting::WeaponBob> _weaponBob;
    /// A scene that sets no pace still sways a target a second, rather than drawing a new one every frame.
    float _randomChangeTime = 1;
    float _randomChangeVariance = 0;
    float _instabilitySpeed = 0;
    float _randomSmooth = 0;
    float _lookToSpeed = 0;
    core::AudioClipInfo _zoomSwitchSound;
    float _fovChangeSpeedSlider = 15;
    float _recalibrateSeconds = 2.5F;
    Ref<SceneObject> _weaponCamera;
    Ref<Camera> _myCamera;
    Ref<AudioSource> _audioSource;

    Ref<ClipPlayer> _crossHairAnimation;
    Ref<SightControl> _crossHairSightControl;
    Vector2 _angle;
    Vector2 _startingAngle;
    /// The tangent of half the unzoomed field of view.
    float _startingZoom = 0;
    float _currentZoom = 1;
    float _lastZoom = 0;
    float _targetFOV = 0;
    float _fovCurrentSpeed = 0;
    bool _zooming = false;
    Vector2 _randomDelta;
    Vector2 _currentRandom;
    float _sensivityMultiplier = 1;
    float _stabilityMultiplier = 1;
    float _recalibrationTimer = 0;
    AimDrag _drag;
    AimTilt _tilt;
    Vector2 _currentTouchDelta;
    Vector2 _extraInput;
    std::optional<Look> _lookTo;
    std::function<void()> _onLookToFinished;
    std::optional<float> _overrideZoom;
    std::optional<Vector3> _overrideMove;
    bool _ignoreTimeScale = false;
    /// The choice of an inverted aim closes as "inverted" when this has gone below 0, but nothing measures the aim's
    /// vertical travel while the choice is open, so it stays 0 and the choice closes as not inverted.
    float _totalYChange = 0;
    RealTimeStep _clock{0.033333F};
};

/// Leans the player's body sideways with the aim.
class CharacterMovement : public Component {
public:
    void Describe(Fields& fields) override;
    /// Call it after moving the player. The place is kept in the parent's space, so that a player carried by a
    /// moving parent leans where the parent is.
    void Reset() { _startPosition = GetTransform().LocalPosition(); }

private:
    void OnStart() override { Reset(); }
    void OnUpdate() override;

    /// Metres a degree.
    float _movementAmplitude = 0;
    Ref<CameraMovement> _cameraMovement;
    Vector3 _startPosition;
};

}  // namespace karvex::shooting
