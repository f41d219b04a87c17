#pragma once

#include "engine/scene/transform.h"

// The in-house library's small helpers live beside the utilities of their kind rather than in classes of their own:
// KarvexUtils::BilinearColor (color_utils.h), KarvexUtils::Remap (number_utils.h), KarvexUtils::IsSameDay
// (time_utils.h), PlayForward and PlayBackward (clip_utils.h). The flag test of two integers is `(left & right) != 0`,
// and a typed set of flags has HasFlag. A list's first element or the default is `list.empty() ? T() : list.front()`,
// which no caller here needs a name for. The engine's controls carry change signals of their own that start empty, so
// no shared empty change events stand ready for them.
namespace karvex::core::kelvarin {

KARVEX_ENUM(OffsetSpace, World, Self);
KARVEX_ENUM(FollowTransformLoopMode, Update, LateUpdate);
KARVEX_ENUM(LookAxis, Up, Down, Left, Right, Forward, Back);
// None is the empty set, which a constraint starts as: every angle turns.
KARVEX_FLAGS(LookConstraint, None = 0, X = 1, Y = 2, Z = 4);

/// Follows a target's position and rotation, with offsets, dead zones and smoothing.
class FollowTransform : public Component {
public:
    void Describe(Fields& fields) override;

    void SetTarget(const Ref<Transform>& target) { _target = target; }
    /// Takes the target's present pose as the one being followed.
    void Init();
    void Follow();

    float CurrentDistance() const { return _currentDistance; }
    float CurrentAngle() const { return _currentAngle; }

private:
    // There is no editor here, so nothing resets the component; creation is its only initialisation.
    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void FollowPosition();
    void FollowRotation();

    Ref<Transform> _target;
    Ref<Transform> _transform;
    bool _followPosition = false;
    bool _followRotation = false;
    Vector3 _positionOffset;
    OffsetSpace _positionOffsetRelativeTo = OffsetSpace::World;
    Vector3 _rotationOffset;
    OffsetSpace _rotationOffsetRelativeTo = OffsetSpace::World;
    float _deltaPositionThreshold = 0;
    float _deltaAngleThreshold = 0;
    bool _smoothPosition = false;
    bool _smoothRotation = false;
    float _smoothPositionFactor = 1;
    float _smoothRotationFactor = 1;
    FollowTransformLoopMode _loopMode = FollowTransformLoopMode::Update;

    Vector3 _lastTargetPosition;
    Quaternion _lastTargetRotation;
    float _currentDistance = 0;
    float _currentAngle = 0;
};

/// Turns to face a target, or away from it, leaving the constrained angles as they are.
class LookAt : public Component {
public:
    static Vector3 GetAxis(LookAxis axis);

    void Describe(Fields& fields) override;
    void SetTarget(const Ref<Transform>& target) { _target = target; }

private:
    void OnCreate() override;
    void OnUpdate() override;

    Ref<Transform> _target;
    Ref<Transform> _transform;
    LookAxis _axis = LookAxis::Up;
    LookConstraint _constraint = LookConstraint::None;
    bool _reverseFace = false;
    bool _updateCycle = false;
    Quaternion _targetRotation;
    Vector3 _vector3Buffer;
};

}  // namespace karvex::core::kelvarin
