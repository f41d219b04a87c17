#include "framework/core/components/followers.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/time.h"

namespace karvex::core::kelvarin {

KARVEX_COMPONENT(FollowTransform);
KARVEX_COMPONENT(LookAt);

namespace {

Space SpaceOf(OffsetSpace space) {
    return space == OffsetSpace::World ? Space::World : Space::Self;
}

/// In degrees; rotations less than about a sixth of a degree apart count as one.
float AngleBetween(Quaternion a, Quaternion b) {
    const float dot = std::min(std::abs(Quaternion::Dot(a, b)), 1.0F);
    return dot > 0.999999F ? 0.0F : 2.0F * std::acos(dot) * 57.29578F;
}

}  // namespace

void FollowTransform::Describe(Fields& fields) {
    fields("Target", _target);
    fields("FollowPosition", _followPosition);
    fields("FollowRotation", _followRotation);
    fields("PositionOffset", _positionOffset);
    fields("PositionOffsetRelativeTo", _positionOffsetRelativeTo);
    fields("RotationOffset", _rotationOffset);
    fields("RotationOffsetRelativeTo", _rotationOffsetRelativeTo);
    fields("DeltaPositionThreshold", _deltaPositionThreshold);
    fields("DeltaAngleThreshold", _deltaAngleThreshold);
    fields("SmoothPosition", _smoothPosition);
    fields("SmoothRotation", _smoothRotation);
    fields("SmoothPositionFactor", _smoothPositionFactor);
    fields("SmoothRotationFactor", _smoothRotationFactor);
    fields("LoopMode", _loopMode);
}

void FollowTransform::Init() {
    _transform = &GetTransform();
    if (!_target) return;
    _lastTargetPosition = _target->Position() + _positionOffset;
    _lastTargetRotation = _target->Rotation();
}

void FollowTransform::Follow() {
    if (!_target || !_transform) Init();
    if (!_target) return;
    if (_followPosition) FollowPosition();
    if (_followRotation) FollowRotation();
}

void FollowTransform::OnCreate() {
    Init();
    Follow();
}

void FollowTransform::OnUpdate() {
    if (_loopMode == FollowTransformLoopMode::Update) Follow();
}

void FollowTransform::OnLateUpdate() {
    if (_loopMode == FollowTransformLoopMode::LateUpdate) Follow();
}

// The offset belongs to the pose being approached. Applied after each smoothed step instead, it would be added again
// every frame, and the object would settle as far off as the offset divided by the step's share, a frame rate's whim.
void FollowTransform::FollowPosition() {
    Transform& own = *_transform;
    _currentDistance = Vector3::Distance(own.Position(), _target->Position());
    if (_currentDistance >= _deltaPositionThreshold - _positionOffset.Length())
        _lastTargetPosition = _target->Position();

    const Vector3 start = own.Position();
    own.SetPosition(_lastTargetPosition);
    own.Translate(_positionOffset, SpaceOf(_positionOffsetRelativeTo));
    if (_smoothPosition)
        own.SetPosition(Vector3::Lerp(start, own.Position(), _smoothPositionFactor * Time::DeltaTime()));
}

// As with the position, the offset is part of the rotation being approached rather than turned again after each step.
void FollowTransform::FollowRotation() {
    Transform& own = *_transform;
    _currentAngle = AngleBetween(own.Rotation(), _target->Rotation());
    if (_currentAngle >= _deltaAngleThreshold) _lastTargetRotation = _target->Rotation();

    const Quaternion start = own.Rotation();
    own.SetRotation(_lastTargetRotation);
    own.Rotate(_rotationOffset, SpaceOf(_rotationOffsetRelativeTo));
    if (_smoothRotation) {
        own.SetRotation(Quaternion::Lerp(start, own.Rotation(), _smoothRotationFactor * Time::DeltaTime()));
    }
}

Vector3 LookAt::GetAxis(LookAxis axis) {
    switch (axis) {
        case LookAxis::Down: return Vector3::Down;
        case LookAxis::Left: return Vector3::Left;
        case LookAxis::Right: return Vector3::Right;
        case LookAxis::Forward: return Vector3::Forward;
        case LookAxis::Back: return Vector3::Back;
        default: return Vector3::Up;
    }
}

void LookAt::Describe(Fields& fields) {
    fields("Target", _target);
    fields("Axis", _axis);
    fields("Constraint", _constraint);
    fields("ReverseFace", _reverseFace);
    fields("UpdateCycle", _updateCycle);
}

void LookAt::OnCreate() {
    _transform = &GetTransform();
    OnUpdate();
}

void LookAt::OnUpdate() {
    // A prop placed before its target is given to it (a drone whose quarry is set by code) holds still meanwhile.
    if (!_updateCycle || !_target) return;
    Transform& own = *_transform;
    const Vector3 toTarget = _target->Position() - own.Position();
    _targetRotation = Quaternion::LookRotation(_reverseFace ? -toTarget : toTarget, GetAxis(_axis));
    const Vector3 wanted = _targetRotation.EulerAngles();
    const Vector3 current = own.EulerAngles();
    _vector3Buffer = {HasFlag(_constraint, LookConstraint::X) ? current.x : wanted.x,
                      HasFlag(_constraint, LookConstraint::Y) ? current.y : wanted.y,
                      HasFlag(_constraint, LookConstraint::Z) ? current.z : wanted.z};
    own.SetEulerAngles(_vector3Buffer);
}

}  // namespace karvex::core::kelvarin
