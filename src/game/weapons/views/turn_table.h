#pragma once

#include <optional>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "framework/ui/controls/buttons.h"

namespace karvex::weapons {

/// The spin, in degrees a second, of a stand that a finger drags `dragX` pixels across the screen in a frame of
/// `seconds`: eased from `speed` towards the drag's speed, held to `maxRotation` either way. Shared by every stand that
/// a finger turns.
float FingerSpin(float speed, float dragX, float sensitivity, float maxRotation, float acceleration, float seconds);

/// The stand under the viewer's model: it spins by itself, follows a finger, and turns to one angle while locked.
class TurnTable : public Component, public ui::IColliderPressDispatcherTarget {
public:
    void Describe(Fields& fields) override;

    bool HasFocus() const { return _hasFocus; }
    /// Taking it away lets the stand coast from the speed it has.
    void SetHasFocus(bool hasFocus) { _hasFocus = hasFocus; }
    /// A finger has come down on it, or was lifted.
    void OnPress(bool pressed);
    /// The same, from a press dispatcher on another object.
    void OnPressed(bool isPressed) override { OnPress(isPressed); }
    bool Lock() const { return _lock; }
    void SetLock(bool lock) { _lock = lock; }
    std::optional<float> FixedAngle() const { return _fixedAngle; }
    /// Locks it at that angle, or unlocks it. Locked without one, it shows the model from the side.
    void SetFixedAngle(std::optional<float> angle);
    /// Degrees about the vertical, from 0 to 360.
    float CurrentAngle() const;
    void SetCurrentAngle(float angle);
    void ResetRotation() { SetCurrentAngle(_startingAngle); }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void FollowFinger(float seconds);

    float _startingAngle = 0;
    /// Degrees a second, to which a flick slows down.
    float _startRotationSpeed = 0;
    float _sensivity = 0;
    float _acceleration = 0;
    float _maxRotation = 0;
    float _friction = 0;
    /// A rate, per second.
    float _resetTime = 0;

    float _rotationSpeed = 0;
    bool _hasFocus = false;
    Vector2 _lastTouch;
    bool _lock = false;
    std::optional<float> _fixedAngle;
};

}  // namespace karvex::weapons
