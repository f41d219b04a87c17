#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "base/signal.h"
#include "engine/scene/scene_object.h"
#include "framework/core/audio/audio_clip_info.h"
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
    static void SquerizeViewport(karvex::Camera& camera, bool reset);

    void Describe(Fields& fields) override;

    /// The view's own camera. It is bound to the camera on this object when the scene is read, so it is always set.
    const Ref<karvex::Camera>& Camera() const { return _myCamera; }
    const Ref<shooting::WeaponBob>& WeaponBob() const { return _weaponBob; }
    bool EnableWeaponCamera() const;
    void SetEnableWeaponCamera(bool enable);

    // Zoom. The two are virtual for a view that zooms its own way. The arena's shooter carries this component as it
    // is: the arena has no zoom rule of its own, and its weapon, HUD slider and reload are its level controller's,
    // read here as in a mission, so a derived arena view would only repeat these two.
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
    void ResetAim();
    void CalibrateAccelerometer();
    void CalibrateAndReset();
    void CloseYAxisSelection();
    /// Degrees a second, added once.
    Vector2 InsertInput() const { return _extraInput; }
    void SetInsertInput(Vector2 speed) { _extraInput = speed; }
    /// Turns the view by real time, so that it moves while the game is slowed or stopped.
    bool IgnoreTimeScale() const { return _ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }

    // The tuning of the input, before the zoom and the held breath scale it.
    float TouchSensivityBase() const { return _touchSensivity; }
    void SetTouchSensivityBase(float sensitivity) { _touchSensivity = sensitivity; }
    Vector2 AccelerometerSensivityBase() const { return _accelerometerSensivity; }
    void SetAccelerometerSensivityBase(Vector2 sensitivity) { _accelerometerSensivity = sensitivity; }
    float TouchAcceleration() const { return _touchAcceleration; }
    void SetTouchAcceleration(float acceleration) { _touchAcceleration = acceleration; }
    float AimSensivityMultiplier() const { return _aimSensivityMultiplier; }
    void SetAimSensivityMultiplier(float multiplier) { _aimSensivityMultiplier = multiplier; }
    float AccelerometerSensivityPower() const { return _accelerometerSensivityPower; }
    void SetAccelerometerSensivityPower(float power) { _accelerometerSensivityPower = power; }
    float AccelerometerLinearity() const { return _accelerometerLinearity; }
    void SetAccelerometerLinearity(float linearity) { _accelerometerLinearity = linearity; }
    float ZoomSensivityPower() const { return _zoomSensivityPower; }
    void SetZoomSensivityPower(float power) { _zoomSensivityPower = power; }
    Vector2 MaxAccelerometer() const { return _maxAccelerometerInput; }
    void SetMaxAccelerometer(Vector2 limit) { _maxAccelerometerInput = limit; }
    Vector2 MaxAccelerometerAiming() const { return _maxAccelerometerInputAiming; }
    void SetMaxAccelerometerAiming(Vector2 limit) { _maxAccelerometerInputAiming = limit; }
    /// The limit of the shaped tilt at the current zoom: the aiming one while zoomed in, else the hip view's.
    Vector2 MaxAccelerometerInput() const;

    float TouchSensivity() const;
    Vector2 AccelerometerSensivity() const { return _accelerometerSensivity * SensivityFactor(); }
    float MouseSensivity() const { return _mouseSensivity * SensivityFactor(); }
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
    void ResetLookTo();

private:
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
    /// The mean movement of the moving fingers since the last frame, in screen heights a sixtieth of a second.
    Vector2 MeasureTouches();
    Vector2 TiltSpeed() const;
    Vector2 SwaySpeed();
    void OfferRecalibration();
    Vector2 AngleTowards(Vector3 point) const;
    Vector2 Clamped(Vector2 angle) const;
    void ApplyAngle();
    Quaternion ParentRotation() const;

    float _mouseSensivity = 0;
    float _touchSensivity = 0;
    /// How quickly the turn follows the finger.
    float _touchAcceleration = 0;
    Vector2 _accelerometerSensivity;
    // The curve that both touch and tilt go through.
    float _accelerometerSensivityPower = 2;
    float _accelerometerLinearity = 0.125F;
    /// While zoomed. 1 where a scene sets none, so that zooming in scales the turn by the zoom alone.
    float _aimSensivityMultiplier = 1;
    Vector2 _maxAccelerometerInput;
    Vector2 _maxAccelerometerInputAiming;
    /// The sensitivity is divided by the zoom to this power.
    float _zoomSensivityPower = 0;
    // Scenes may set these three; nothing of the view reads them, as the field of view follows `_fovChangeSpeedSlider`.
    float _zoomFOVRetryAdjustmentFactor = 0.95F;
    int _maxRetryAdjustment = 5;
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
    float _fovChangeSpeed = 2;
    float _fovChangeSpeedSlider = 15;
    float _recalibrateSeconds = 2.5F;
    /// Draws the weapon model in the hip view.
    Ref<karvex::Camera> _weaponCamera;
    Ref<karvex::Camera> _myCamera;
    Ref<AudioSource> _audioSource;

    // The overlay's recoil and scope sight, and below the look-to's callback: private, so spelled with the leading
    // underscore of every private field.
    Ref<ClipPlayer> _crossHairAnimation;
    Ref<SightControl> _crossHairSightControl;
    Vector2 _angle;
    Vector2 _startingAngle;
    /// The device's gravity at the last calibration, which the tilt is measured from.
    Vector3 _initialDeviceAcceleration;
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
    /// The fingers that drag the aim, in the order they began, and where each was last seen (in pixels).
    std::vector<int> _draggingTouchs;
    std::map<int, Vector2> _lastTouchPositions;
    Vector2 _currentTouchDelta;
    Vector2 _extraInput;
    // A look-to in force, with its offset, its turning rate and the game time it waits for.
    Ref<SceneObject> _lookTo;
    Vector3 _lookToOffset;
    bool _lookingTo = false;
    float _currentLookToSpeed = 0;
    float _lookToTimeStamp = 0;
    /// Called once when the look-to arrives, then cleared.
    std::function<void()> _onLookToFinished;
    std::optional<float> _overrideZoom;
    std::optional<Vector3> _overrideMove;
    bool _ignoreTimeScale = false;
    /// The choice of an inverted aim closes as "inverted" when this has gone below 0, but nothing measures the aim's
    /// vertical travel while the choice is open, so it stays 0 and the choice closes as not inverted.
    float _totalYChange = 0;
    /// The real time of the last movement update.
    RealTimeStep _lastTime{0.033333F};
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
