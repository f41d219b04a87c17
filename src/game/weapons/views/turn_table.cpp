#include "game/weapons/views/turn_table.h"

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
    const float wanted = -_sensivity * (touch.x - _lastTouch.x) / static_cast<float>(Screen::Height());
    _rotationSpeed = Lerp(_rotationSpeed, Clamp(wanted, -_maxRotation, _maxRotation), _acceleration * seconds);
    _lastTouch = touch;
}

}  // namespace karvex::weapons
