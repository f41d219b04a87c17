/*
 * Turns the shooter's view from drags, device tilt, weapon sway and scripted targets, and zooms it
 * between the hip view and the scope. Each update turns the view first and works out the zoom
 * second, so the field of view eases towards the target that the previous zoom step set. Input,
 * clamping and overrides share the yaw and pitch in _angle, which ApplyAngle writes to the
 * transform; following a look target turns the transform directly and leaves _angle alone. When
 * the zoom crosses 1, the hip crosshair, the scope overlay and the weapon camera change places. A
 * second component leans the body sideways by the yaw.
 */
#include "game/shooting/camera/camera_movement.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "framework/ui/safearea/big_screen_ui.h"
#include "game/app/app.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/shooting/player/character_shooter.h"
#include "game/shooting/weapon/weapon_bob.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::shooting {

using level::LevelController;

namespace {

/// Up to here the zoom slider means the hip view; beyond it the scope starts at twofold.
constexpr float HipSliderValue = 0.05F;
constexpr float LeastScopeZoom = 2;
constexpr float ScopeAspect = 1.2F;

// One flag shared by the instances; while it is set, OnLateUpdate keeps the hip crosshair hidden.
Global<bool> deactivateAim;

Ref<weapons::WeaponData> PlayerWeapon() {
    // Null without a level, so that one test of the result covers both a missing level and a
    // missing weapon.
    const Ref<LevelController> level = LevelController::Instance();
    return level ? level->PlayerWeapon() : nullptr;
}

Ref<level::HUD> Hud() {
    const Ref<LevelController> level = LevelController::Instance();
    return level ? level->HUD() : nullptr;
}

/// The field of view's critically damped easing, with the polynomial decay the view's tuning was made for (the
/// engine's own smoothing decays by the exact exponential, which eases a little differently).
float EaseTowards(float current, float target, float& speed, float smoothTime, float step) {
    constexpr float MaxSpeed = 100000;
    // Keeps omega finite for a zero or tiny time: the floor of 0.0001 makes it 20000.
    smoothTime = std::max(smoothTime, 0.0001F);
    const float omega = 2 / smoothTime;
    const float x = omega * step;
    const float decay = 1 / (1 + x + 0.48F * x * x + 0.235F * x * x * x);
    const float change = Clamp(current - target, -MaxSpeed * smoothTime, MaxSpeed * smoothTime);
    // From 60 towards 20 at rest, with a smooth time of 0.1 and a step of 0.01, omega is 20 and
    // decay about 0.819. The change is 40 and the drift 8, so the next value is 20 + 48 * 0.819,
    // about 59.3, and the speed becomes about -131. The first step is small because the speed has
    // yet to build up.
    const float drift = (speed + omega * change) * step;
    speed = (speed - omega * drift) * decay;
    const float next = (current - change) + (change + drift) * decay;
    // Past the target, seen from where it started, it stops there.
    if ((target - current > 0) == (next > target)) {
        speed = 0;
        return target;
    }
    return next;
}

/// Makes small movements fine and large ones fast: a linear share plus a power of the input's length.
Vector2 ShapeAimInput(Vector2 input, float linearity, float power) {
    const float length = input.Length();
    // A tiny input gets no direction, which avoids dividing by zero. With a linearity of 0.5 and a
    // power of 2, a length of 0.1 becomes 0.05 + 0.01 = 0.06, while a length of 2 becomes 1 + 4 =
    // 5.
    const Vector2 direction = length > 0.00001F ? input / length : Vector2::Zero;
    return input * linearity + direction * std::pow(length, power);
}

Vector2 AngleOf(Quaternion rotation) {
    const Vector3 euler = rotation.EulerAngles();
    // Pitch is the negated Euler x, the reverse of what ApplyAngle writes, so reading a rotation
    // back gives the angles that made it. An Euler y of 350 reads as a yaw of -10.
    return {CameraMovement::SimplifyAngleAxis(euler.y), CameraMovement::SimplifyAngleAxis(-euler.x)};
}

}  // namespace

KARVEX_COMPONENT(CameraMovement);
KARVEX_COMPONENT(CharacterMovement);

bool CameraMovement::DeactivateAim() {
    return *deactivateAim;
}

void CameraMovement::SetDeactivateAim(bool deactivate) {
    *deactivateAim = deactivate;
}

bool CameraMovement::EnableWeaponCamera() const {
    return _weaponCamera->GetSceneObject().ActiveSelf();
}

void CameraMovement::SetEnableWeaponCamera(bool enable) {
    _weaponCamera->GetSceneObject().SetActive(enable);
}

void CameraMovement::Describe(Fields& fields) {
    fields("_mouseSensivity", _mouseSensivity);
    fields("_touchSensivity", _touchSensivity);
    fields("_touchAcceleration", _touchAcceleration);
    fields("_accelerometerSensivity", _accelerometerSensivity);
    fields("_accelerometerSensivityPower", _accelerometerSensivityPower);
    fields("_accelerometerLinearity", _accelerometerLinearity);
    fields("_aimSensivityMultiplier", _aimSensivityMultiplier);
    fields("_maxAccelerometerInput", _maxAccelerometerInput);
    fields("_maxAccelerometerInputAiming", _maxAccelerometerInputAiming);
    fields("_zoomSensivityPower", _zoomSensivityPower);
    fields("_zoomFOVRetryAdjustmentFactor", _zoomFOVRetryAdjustmentFactor);
    fields("_maxRetryAdjustment", _maxRetryAdjustment);
    fields("_clampXRotation", _clampXRotation);
    fields("_clampYRotation", _clampYRotation);
    fields("_minRotation", _minRotation);
    fields("_maxRotation", _maxRotation);
    fields("_aimDelay", _aimDelay);
    fields.Required("_crossHair", _crossHair);
    fields.Required("_crossHairView", _crossHairView);
    fields.Required("_weaponBob", _weaponBob);
    fields("_randomChangeTime", _randomChangeTime);
    fields("_randomChangeVariance", _randomChangeVariance);
    fields("_instabilitySpeed", _instabilitySpeed);
    fields("_randomSmooth", _randomSmooth);
    fields("_lookToSpeed", _lookToSpeed);
    fields("_zoomSwitchSound", _zoomSwitchSound);
    fields("_fovChangeSpeed", _fovChangeSpeed);
    fields("_fovChangeSpeedSlider", _fovChangeSpeedSlider);
    fields("_recalibrateSeconds", _recalibrateSeconds);
    fields.Required("_weaponCamera", _weaponCamera);
    fields.Required("_myCamera", _myCamera);
    fields.Required("_audioSource", _audioSource);
    fields.Method("LookToGenericObject", &CameraMovement::LookToGenericObject);
    fields.Method("ResetLookTo", &CameraMovement::ResetLookTo);
    fields.Method("SetAngleToForward", &CameraMovement::SetAngleToForward);
    fields.Method("ChangeZoomValue", &CameraMovement::ChangeZoomValue);
}

Routine CameraMovement::StartUp() {
    // Brought into -180..180 at once, as every later turn is: the body's lean reads the yaw, and a rig turned to 350
    // degrees would otherwise throw the body far aside until the first turn.
    _angle = _startingAngle = AngleOf(GetTransform().LocalRotation());
    _targetFOV = _myCamera->fieldOfView;
    // Half the view's height at distance 1 without zoom. Zoom divides this length rather than the
    // angle, so that a zoom of 4 makes things four times as large on the screen.
    _startingZoom = std::tan(_targetFOV * DegreesToRadians / 2);
    _crossHair->SetActive(false);
    _crossHairView->SetActive(true);
    _currentZoom = 1;
    _crossHairAnimation = _crossHair->GetComponent<ClipPlayer>();
    _crossHairSightControl = _crossHair->GetComponent<SightControl>();

    co_await EndOfFrame();
    _initialDeviceAcceleration = Input::Tilt();
    UpdateZoom();
    // The weapon has to be in place by the end of the first frame for the sway to start here.
    if (PlayerWeapon()) StartRoutine(Sway());
}

void CameraMovement::OnUpdate() {
    UpdateMovement();
    UpdateZoom();
}

void CameraMovement::OnLateUpdate() {
    // Kept off while the scope is up too: the view switch hides the hip crosshair, and showing it again after every
    // frame would draw it over the scope.
    _crossHairView->SetActive(!DeactivateAim() && !_crossHair->ActiveSelf());
}

// Zoom

float CameraMovement::CurrentZoom() const {
    // GetZoom uses the weapon and the HUD without testing them, so both are checked first.
    return PlayerWeapon() && Hud() ? GetZoom() : 1;
}

float CameraMovement::GetZoom() const {
    // The order sets the precedence: reloading forces the hip view even over an override, and an
    // override beats the slider.
    if (LevelController::Instance()->Player()->IsReloading()) return 1;
    if (_overrideZoom) return *_overrideZoom;
    const float slider = Hud()->CurrentZoom();
    if (slider <= HipSliderValue) return 1;
    // Interpolates the logarithm, so equal slider steps multiply the zoom by equal factors. With a
    // MaxZoom of 8 this is 2 * 4^slider: about 2.14 just past the hip range, 4 at 0.5 and 8 at 1.
    return LeastScopeZoom * std::exp(std::log(PlayerWeapon()->UpgradedParams().MaxZoom() / LeastScopeZoom) * slider);
}

void CameraMovement::UpdateZoom() {
    if (!PlayerWeapon()) return;
    _currentZoom = CurrentZoom();
    // The level's multiplier affects only the field of view; the aim switch and the scope readout
    // go by _currentZoom.
    const float magnification = _currentZoom * LevelController::Instance()->ZoomMultiplier();
    // With a starting view of 60 degrees _startingZoom is about 0.577; a magnification of 4 gives
    // 0.144 and a view of about 16.4 degrees.
    _targetFOV = 2 * std::atan(_startingZoom / magnification) * RadiansToDegrees;
    // Called on every update with a weapon, not just on a change, and with the fraction cut off: a
    // zoom of 3.9 is passed as 3.
    OnZoomToggle(static_cast<int>(_currentZoom));

    // Only a crossing between 1 and above counts, so moving the slider within the scope does not
    // repeat the switch. The exact comparison works because GetZoom returns a literal 1 for the
    // hip view, and _lastZoom must be updated after this test.
    if ((_currentZoom == 1 && _lastZoom > 1) || (_currentZoom > 1 && _lastZoom == 1)) ToggleAim();
    // An overlay without a scope sight (a plain crosshair) has no zoom readout to feed.
    if (_crossHairSightControl) _crossHairSightControl->SetZoomFactor(_currentZoom);
    _lastZoom = _currentZoom;
}

void CameraMovement::ResetZoom() {
    _currentZoom = 1;
    UpdateZoom();
}

Routine CameraMovement::SwitchAiming() {
    // Holds ShootAnimation off until the switch is complete, so a shot during the delay does not
    // start a recoil on an overlay about to be reset. Only entering the scope waits; leaving it
    // goes straight on.
    _zooming = true;
    _weaponBob->SetAiming(IsAiming());
    if (_currentZoom > 1) co_await Seconds(_aimDelay);

    // Read again after the wait, because the zoom may have changed during it; the views below
    // follow the present state, not the one that started the routine.
    const bool aiming = IsAiming();
    // A recoil still playing would move the overlay again right after the reset below.
    if (_crossHairAnimation) _crossHairAnimation->Stop();
    _crossHair->GetTransform().SetLocalPose(Vector3::Zero, Quaternion::Identity, Vector3::One);
    // With no weapon held, the weapon camera keeps the state it had.
    if (const Ref<Weapon>& weapon = _weaponBob->Weapon()) {
        SetEnableWeaponCamera(!aiming);
        // A rifle model without arms of its own has no animator to put at rest.
        const Ref<Animator> animator = weapon->GetComponentInChildren<Animator>();
        if (animator && !aiming) animator->Play("WeaponIdle");
    }
    _crossHair->SetActive(aiming);
    _crossHairView->SetActive(!aiming);
    SquerizeViewport(*_myCamera, !aiming);
    core::AudioSourceExtensions::PlayOneShot(*_audioSource, _zoomSwitchSound);
    OnSwitchAiming({.IsZooming = aiming});
    _zooming = false;
}

void CameraMovement::SquerizeViewport(karvex::Camera& camera, bool reset) {
    // Gives the scope a centred picture 1.2 times as wide as it is high: on a 2:1 screen the width
    // is 0.6 and the left edge 0.2. A reset gives the full width from 0.
    const float width = reset ? 1 : ScopeAspect / Screen::Aspect();
    camera.viewport = {(1 - width) / 2, 0, width, 1};
}

void CameraMovement::ShootAnimation() {
    // An overlay without the recoil clip (a plain crosshair) has nothing to play.
    ClipState* recoil = _crossHairAnimation ? _crossHairAnimation->State("SightAnim") : nullptr;
    if (_zooming || !IsAiming() || !recoil) return;
    // Rewound so that a shot fired during an earlier recoil starts the clip over.
    recoil->time = 0;
    recoil->speed = 2;
    _crossHairAnimation->Play("SightAnim");
}

// Turning

void CameraMovement::AimBegin(int touchId) {
    // No starting position is stored: MeasureTouches takes a finger it has not met as unmoved and
    // records its place, so a new touch does not jerk the view.
    _draggingTouchs.push_back(touchId);
    UpdateMovement();
}

void CameraMovement::AimEnd(int touchId) {
    if (const auto dragging = std::ranges::find(_draggingTouchs, touchId); dragging != _draggingTouchs.end()) {
        _draggingTouchs.erase(dragging);
    }
    // Forgotten with the finger, so that a later touch with the same id is not measured from the
    // old place.
    _lastTouchPositions.erase(touchId);
    UpdateMovement();
}

void CameraMovement::ResetAim() {
    _draggingTouchs.clear();
    _lastTouchPositions.clear();
}

void CameraMovement::CalibrateAccelerometer() {
    _initialDeviceAcceleration = Input::Tilt();
}

void CameraMovement::CalibrateAndReset() {
    CalibrateAccelerometer();
    // Only the angles change here; the view follows when ApplyAngle next runs.
    _angle = _startingAngle;
}

void CameraMovement::CloseYAxisSelection() {
    App::CloseYAxisChoice(_totalYChange < 0);
}

void CameraMovement::UpdateMovement() {
    const float step = _lastTime.Take();
    // The branches exclude one another in this order: a look target, an override point, then the
    // player's input. The first two return before the field of view is eased, so a zoom change
    // waits until they end.
    if (_lookingTo) return FollowLookTarget(step);
    if (_overrideMove) {
        _angle = Clamped(AngleTowards(*_overrideMove));
        return ApplyAngle();
    }
    // The slider speed is the inverse of the smoothing time: 10 gives 0.1 seconds. The easing runs
    // in any level state, while input turns the view only during Sniping.
    _myCamera->fieldOfView =
        EaseTowards(_myCamera->fieldOfView, _targetFOV, _fovCurrentSpeed, 1 / _fovChangeSpeedSlider, step);
    if (LevelController::IsInState(level::LevelController::LevelState::Sniping)) TurnByInput(step);
}

void CameraMovement::TurnByInput(float step) {
    const bool touch = App::UseTouchControl();
    // Dropped under tilt control, so that a leftover drag does not resume when touch control
    // returns.
    if (!touch) _currentTouchDelta = Vector2::Zero;
    const Vector2 dragged = touch ? TouchSpeed(step) : Vector2::Zero;
    const Vector2 tilt = touch ? Vector2::Zero : TiltSpeed();
    const Vector2 sway = SwaySpeed();
    // The extra input is emptied as it is read, so it turns the view for one update only.
    Vector2 speed = sway + dragged + tilt + std::exchange(_extraInput, Vector2::Zero);
    if (App::InvertYAxis()) speed.y = -speed.y;
    // The speed is in degrees a second: 20 over a step of 0.05 turns the view by 1 degree. The
    // inversion above has already flipped the whole sum, sway and extra input included.
    _angle += speed * (_ignoreTimeScale ? step : Time::DeltaTime());
    // Wrapped before it is clamped, so that 350 meets the limits as -10 rather than as a turn far
    // beyond the maximum.
    SimplifyAngle();
    _angle = Clamped(_angle);

    OfferRecalibration();
    // A level whose interface has no HUD has no block on the aim, as it has no prompt to offer.
    if (!Hud() || !Hud()->BlockInput()) ApplyAngle();
}

Vector2 CameraMovement::MaxAccelerometerInput() const {
    return CurrentZoom() > 1 ? _maxAccelerometerInputAiming : _maxAccelerometerInput;
}

float CameraMovement::SensivityFactor() const {
    const float zoom = CurrentZoom();
    // Slows the turn as the zoom grows. With a power of 0.5 and both multipliers at 1, a zoom of 4
    // halves the speed; at a zoom of 1 the divisor is 1 whatever the power.
    return (zoom > 1 ? _aimSensivityMultiplier : 1) * _sensivityMultiplier / std::pow(zoom, _zoomSensivityPower);
}

float CameraMovement::TouchSensivity() const {
    using ui::BigScreenUiAbTest;
    // The sensitivity per inch of diagonal, so a larger screen turns the view as far for a longer drag.
    const float screenFactor = BigScreenUiAbTest::UseBigScreenUi() ? BigScreenUiAbTest::SensitivityMultiplier() : 1;
    return _touchSensivity * SensivityFactor() * screenFactor;
}

Vector2 CameraMovement::TouchSpeed(float step) {
    // Drags are shaped by the same linearity and power as the tilt, so tuning those two fields
    // changes both controls.
    const Vector2 measured =
        ShapeAimInput(MeasureTouches(), _accelerometerLinearity, _accelerometerSensivityPower) * TouchSensivity();
    // Moves part of the way to the measured speed: a step of 0.02 with an acceleration of 10
    // covers a fifth of the gap. The rest carries over, so the view glides to a stop after the
    // finger lifts.
    _currentTouchDelta = Vector2::Lerp(_currentTouchDelta, measured, step * _touchAcceleration);
    return _currentTouchDelta;
}

Vector2 CameraMovement::MeasureTouches() {
    Vector2 sum;
    int moving = 0;
    for (const int id : _draggingTouchs) {
        const Touch* touch = Input::FindTouch(id);
        if (!touch) continue;
        if (touch->phase == TouchPhase::Ended) {
            // Only the position goes here; the id stays in the list until AimEnd or ResetAim
            // removes it.
            _lastTouchPositions.erase(id);
            continue;
        }
        const auto last = _lastTouchPositions.find(id);
        const Vector2 delta = touch->position - (last != _lastTouchPositions.end() ? last->second : touch->position);
        // Measured in screen heights, so resolution does not matter: 108 pixels on a screen 1080
        // high count as 0.1.
        sum += delta / static_cast<float>(Screen::Height());
        _lastTouchPositions[id] = touch->position;
        // A resting finger is left out of the mean: with one finger moving 0.1 and another still,
        // the result is 0.1 and not 0.05.
        if (!Approximately(delta.LengthSquared(), 0)) ++moving;
    }
    if (moving > 0) sum /= static_cast<float>(moving);
    // Makes the result independent of the frame rate: at 30 frames a second a frame lasts two
    // sixtieths, so a movement of 0.1 measures 0.05.
    const float sixtieths = Time::UnscaledDeltaTime() * 60;
    // A frame that took no real time measures no speed, rather than the infinite one that a division by it would give
    // and that would throw the aim to its limit.
    return sixtieths > 0 ? sum / sixtieths : Vector2::Zero;
}

Vector2 CameraMovement::TiltSpeed() const {
    const Vector2 sensitivity = AccelerometerSensivity();
    if (sensitivity.LengthSquared() <= 0) return Vector2::Zero;
    const Vector3 a0 = _initialDeviceAcceleration;
    const Vector3 a = Input::Tilt();
    // The clamps keep asin in its domain, since a shaken device can report more than 1 and the
    // result would be no number. The pitch term is the x part of the cross product of the
    // calibrated and the present reading, so it is zero in the calibrated pose. From (0, -1, 0) to
    // (0, -0.866, -0.5) it is 0.5, which is 30 degrees or about 0.52 radians.
    const Vector2 tilt{std::asin(Clamp(a.x, -1.0F, 1.0F)), std::asin(Clamp(a0.y * a.z - a0.z * a.y, -1.0F, 1.0F))};
    const Vector2 limit = MaxAccelerometerInput();
    const Vector2 shaped = ShapeAimInput(tilt, _accelerometerLinearity, _accelerometerSensivityPower);
    // Limited before the sensitivity is applied, so the greatest turning speed is the limit times
    // the sensitivity.
    return Vector2::Scale(Vector2::Min(Vector2::Max(shaped, -limit), limit), sensitivity);
}

void CameraMovement::OfferRecalibration() {
    constexpr float Margin = 0.1F;
    const bool isAtLimit =
        _angle.y >= _maxRotation.y - Margin || (_clampYRotation && _angle.y <= _minRotation.y + Margin);
    // Only an unbroken stay within the margin of a pitch limit adds up; one update away from it
    // starts the count again.
    _recalibrationTimer = isAtLimit ? _recalibrationTimer + Time::DeltaTime() : 0;
    if (Hud()) Hud()->SetShowRecalibrate(!App::UseTouchControl() && _recalibrationTimer >= _recalibrateSeconds);
}

// Sway

Routine CameraMovement::Sway() {
    while (true) {
        // With a change time of 2 and a variance of 0.5, a new direction comes every 1.5 to 2.5
        // seconds.
        co_await Seconds(_randomChangeTime + Random::Range(-_randomChangeVariance, _randomChangeVariance));
        SwayTowards(Random::InsideUnitCircle());
    }
}

void CameraMovement::FullRandomSpeed() {
    // Normalized to the rim of the circle for the full sway speed, where the routine's point
    // inside it can give any lesser one.
    SwayTowards(Random::InsideUnitCircle().Normalized());
}

// A weapon without stability sways not at all, rather than infinitely fast.
void CameraMovement::SwayTowards(Vector2 direction) {
    const Ref<weapons::WeaponData> weapon = PlayerWeapon();
    const float stability = weapon ? weapon->UpgradedParams().Stability() * _stabilityMultiplier : 0;
    // Sway is inversely proportional to stability: an instability speed of 2 with a stability of 4
    // gives at most 0.5.
    _currentRandom = stability > 0 ? direction * _instabilitySpeed / stability : Vector2::Zero;
}

Vector2 CameraMovement::SwaySpeed() {
    // Eased so that a new direction does not jerk the view. A higher _stabilityMultiplier both
    // weakens the sway and makes it change more slowly.
    _randomDelta =
        Vector2::Lerp(_randomDelta, _currentRandom, _randomSmooth * Time::DeltaTime() / _stabilityMultiplier);
    return _randomDelta;
}

// Angles

void CameraMovement::SimplifyAngle() {
    _angle = {SimplifyAngleAxis(_angle.x), SimplifyAngleAxis(_angle.y)};
}

float CameraMovement::SimplifyAngleAxis(float angle) {
    // A value so large that a step of 360 no longer changes it (or no number at all) would never come into range.
    if (!std::isfinite(angle)) return angle;
    // Brings a huge value near the range in one step, so the loops below stay short: 1000090
    // becomes 10.
    if (std::abs(angle) > 1e6F) angle = std::fmod(angle, 360.0F);
    while (angle > 180) angle -= 360;
    while (angle < -180) angle += 360;
    return angle;
}

Quaternion CameraMovement::ParentRotation() const {
    const Transform* parent = GetTransform().ParentPointer();
    return parent ? parent->Rotation() : Quaternion::Identity;
}

Vector2 CameraMovement::AngleTowards(Vector3 point) const {
    // The world direction is brought into the parent's space because _angle is local: under a
    // parent turned to a yaw of 90, a point at a world yaw of 120 gives 30.
    return AngleOf(ParentRotation().Inverse() * Quaternion::LookRotation(point - GetTransform().Position()));
}

Vector2 CameraMovement::Clamped(Vector2 angle) const {
    if (_clampXRotation) angle.x = Clamp(angle.x, _minRotation.x, _maxRotation.x);
    if (_clampYRotation) angle.y = Clamp(angle.y, _minRotation.y, _maxRotation.y);
    return angle;
}

void CameraMovement::ApplyAngle() {
    GetTransform().SetLocalRotation(Quaternion::Euler(-_angle.y, _angle.x, 0));
}

// Adopts a rotation set directly on the transform, as a look target does; without this the next
// ApplyAngle would throw the view back to the old angles.
void CameraMovement::SetAngleToForward() {
    // The angles are the rig's own, so that the view stays where it is on a rig that faces any way.
    _angle = AngleOf(GetTransform().LocalRotation());
}

bool CameraMovement::CheckIsInsideViewRange(const SceneObject& target) {
    // The call also changes state: _angle is left pointing at the target, even when the answer is
    // false.
    _angle = AngleTowards(target.GetTransform().Position());
    // True when clamping changes nothing, so an axis whose clamp flag is off accepts any angle.
    return Clamped(_angle) == _angle;
}

bool CameraMovement::VerifyView(Vector3 direction) const {
    const Quaternion rig = ParentRotation();
    // Dropping the part along the rig's up axis leaves the yaw, and dropping the part along its
    // right axis leaves the pitch. Vector3::Angle has no sign, so one maximum bounds the yaw on
    // both sides, while the pitch takes its sign from upright.y. The clamp flags play no part, and
    // a direction exactly on a limit fails.
    const Vector3 level = Vector3::ProjectOnPlane(direction, rig * Vector3::Up);
    const Vector3 upright = Vector3::ProjectOnPlane(direction, rig * Vector3::Right);
    const float yaw = Vector3::Angle(level, rig * Vector3::Forward);
    const float pitch = Vector3::Angle(upright, rig * Vector3::Forward) * Sign(upright.y);
    return yaw < _maxRotation.x && _minRotation.y < pitch && pitch < _maxRotation.y;
}

// Looking at something

void CameraMovement::LookTo(const Ref<SceneObject>& lookTo, Vector3 offset, float speed, float delay) {
    _lookTo = lookTo;
    // Kept apart from the reference, so that losing the target does not hand the view back to
    // input; that takes ResetLookTo or a LookTo with no target.
    _lookingTo = static_cast<bool>(lookTo);
    _lookToOffset = offset;
    _currentLookToSpeed = speed;
    // A delay is stored as the moment when turning may begin; 0 lets FollowLookTarget start at
    // once.
    _lookToTimeStamp = delay > 0 ? Time::Now() + delay : 0;
}

void CameraMovement::ResetLookTo() {
    _lookTo = nullptr;
    _lookingTo = false;
}

void CameraMovement::LookTo(const Ref<SceneObject>& lookTo, Vector3 offset, std::function<void()> onFinished) {
    LookTo(lookTo, offset, _lookToSpeed, 0, std::move(onFinished));
}

void CameraMovement::LookTo(const Ref<SceneObject>& lookTo, Vector3 offset, float speed, float delay,
                            std::function<void()> onFinished) {
    LookTo(lookTo, offset, speed, delay);
    _onLookToFinished = std::move(onFinished);
}

void CameraMovement::FollowLookTarget(float step) {
    constexpr float ArrivedDegrees = 0.5F;
    if (Time::Now() < _lookToTimeStamp) return;

    // The view stays where it is once its target is gone.
    Transform& eye = GetTransform();
    Quaternion wanted = eye.Rotation();
    if (_lookTo) wanted = Quaternion::LookRotation(_lookTo->GetTransform().Position() + _lookToOffset - eye.Position());
    // Covers a fraction of the remaining turn: a step of 0.02 at speed 5 is a tenth. The turn
    // slows as it nears the target, which is why arrival is tested with a tolerance and not for
    // equality.
    eye.SetRotation(Quaternion::Lerp(eye.Rotation(), wanted, step * _currentLookToSpeed));
    if (_onLookToFinished && Quaternion::Angle(eye.Rotation(), wanted) < ArrivedDegrees) {
        // Emptied before it is called, so it runs once and a callback that the handler sets
        // through a new LookTo is kept.
        std::exchange(_onLookToFinished, nullptr)();
    }
}

void CharacterMovement::Describe(Fields& fields) {
    fields("_movementAmplitude", _movementAmplitude);
    fields.Required("_cameraMovement", _cameraMovement);
    fields.Method("Reset", &CharacterMovement::Reset);
}

void CharacterMovement::OnUpdate() {
    // A yaw of 10 with an amplitude of 0.01 shifts the body 0.1 along the camera's right, and a
    // negative yaw shifts it left.
    const float lean = _cameraMovement->Angle().x * _movementAmplitude;
    const Ref<Transform> parent = GetTransform().Parent();
    // Each update starts from the fixed start position, not the present one, so that leans do not
    // add up; going through the parent keeps the body with a parent that moves.
    const Vector3 start = parent ? parent->TransformPoint(_startPosition) : _startPosition;
    GetTransform().SetPosition(start + _cameraMovement->GetTransform().Right() * lean);
}

}  // namespace karvex::shooting
