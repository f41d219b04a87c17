#include "framework/core/scene/follow_transform.h"

#include "engine/scene/transform.h"
#include "framework/remoteconfig/remote_config.h"

namespace karvex::core {

KARVEX_COMPONENT(FollowTransform);
KARVEX_COMPONENT(ConstraintTo);

void FollowTransform::Vector3Mask::Describe(Fields& fields) {
    fields("X", x);
    fields("Y", y);
    fields("Z", z);
}

Vector3 FollowTransform::Vector3Mask::Apply(Vector3 own, Vector3 source) const {
    return {x ? source.x : own.x, y ? source.y : own.y, z ? source.z : own.z};
}

void FollowTransform::Describe(Fields& fields) {
    fields("_source", _source);
    fields("_positionMask", _positionMask);
    fields("_rotationMask", _rotationMask);
}

void FollowTransform::OnLateUpdate() {
    if (!_source) return;
    Transform& own = GetTransform();
    if (_positionMask.HasAny()) own.SetPosition(_positionMask.Apply(own.Position(), _source->Position()));
    if (_rotationMask.HasAny()) own.SetEulerAngles(_rotationMask.Apply(own.EulerAngles(), _source->EulerAngles()));
}

void ConstraintTo::Describe(Fields& fields) {
    fields.Required("target", _target);
    fields("deltaPosition", _deltaPosition);
    fields("deltaRotation", _deltaRotation);
}

// The reload experiment's record belongs to the game, above this layer; its "Reload" section and its default of an
// animated reload are read here as that record reads them.
void ConstraintTo::OnCreate() {
    if (!remoteconfig::RemoteConfig::Section("Reload")["animated"].AsBool(true)) return;
    GetTransform().SetParent(_target);
    GetTransform().SetLocalPosition(_deltaPosition);
    GetTransform().SetLocalEulerAngles(_deltaRotation);
}

}  // namespace karvex::core
