#include "game/weapons/views/turn_table.h"

#include <algorithm>
#include <cmath>

#include "engine/device/screen.h"
#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/pointer.h"

namespace karvex::weapons {

KARVEX_COMPONENT(TurnTable);

namespace {

constexpr float SideOnAngle = -90;

}  // namespace

void TurnTable::Describe(Fields& fields) {
    fields("_startingAngle", _startingAngle);
    fields("_startRotationSpeed", _startRotationSpeed);
    fields("_sensivity", _sensivity);
    fields("_acceleration", _acceleration);
    fields("_maxRotation", _maxRotation);
    fields("_friction", _friction);
    fields("_resetTime", _resetTime);
}

// At creation rather than before the first frame: the viewer may mount a model and turn the stand to a starting angle
// in the frame the stand is made, and a later start would turn it back.
void TurnTable::OnCreate() {
    _rotationSpeed = _startRotationSpeed;
    ResetRotation();
}

void TurnTable::OnPress(bool pressed) {
    _hasFocus = pressed;
    if (pressed) _lastTouch = Pointer::Current().position;
}

void TurnTable::SetFixedAngle(std::optional<float> angle) {
    _fixedAngle = angle;
    _lock = angle.has_value();
}

float TurnTable::CurrentAngle() const {
    return GetTransform().LocalEulerAngles().y;
}

void TurnTable::SetCurrentAngle(float angle) {
    GetTransform().SetLocalEulerAngles({0, angle, 0});
}

// The stand turns about its vertical alone, so its yaw stands for its whole rotation: easing the yaw the shorter way
// round is the spherical interpolation of the two rotations, and adding to it is composing a turn about that axis.
void TurnTable::OnUpdate() {
    const float seconds = Time::DeltaTime();
    if (_lock) {
        SetCurrentAngle(LerpAngle(CurrentAngle(), _fixedAngle.value_or(SideOnAngle), _resetTime * seconds));
        return;
    }
    if (_hasFocus) {
        FollowFinger(seconds);
    } else if (std::abs(_rotationSpeed) > _startRotationSpeed) {
        // Held to a whole step, so that a long frame slows the spin without turning it round.
        _rotationSpeed -= _rotationSpeed * Clamp01(_friction * seconds);
    }
    SetCurrentAngle(CurrentAngle() + _rotationSpeed * seconds);
}

void TurnTable::FollowFinger(float seconds) {
    const Vector2 touch = Pointer::Current().position;
    _rotationSpeed =
        FingerSpin(_rotationSpeed, touch.x - _lastTouch.x, _sensivity, _maxRotation, _acceleration, seconds);
    _lastTouch = touch;
}

float FingerSpin(float speed, float dragX, float sensitivity, float maxRotation, float acceleration, float seconds) {
    // A window with no height yet (while it is made, or with no display) gives no speed, not a division by 0; and the
    // easing is held to a whole step, so that a long frame cannot carry the spin past the speed it eases to.
    const float wanted = -dragX * sensitivity / static_cast<float>(std::max(Screen::Height(), 1));
    return Lerp(speed, Clamp(wanted, -maxRotation, maxRotation), Clamp01(acceleration * seconds));
}

}  // namespace karvex::weapons
