#include "framework/core/scene/follow_transform.h"

#include "engine/scene/transform.h"
#include "framework/remoteconfig/remote_config.h"

namespace karvex::core {

KARVEX_COMPONENT(FollowTransform);
KARVEX_COMPONENT(ConstraintTo);

namespace {

/// The masked axes of `source`, and the others of `own`.
Vector3 Masked(const FollowTransform::Vector3Mask& mask, Vector3 own, Vector3 source) {
    return {mask.X ? source.x : own.x, mask.Y ? source.y : own.y, mask.Z ? source.z : own.z};
}

}  // namespace

void FollowTransform::Vector3Mask::Describe(Fields& fields) {
    fields("X", X);
    fields("Y", Y);
    fields("Z", Z);
}

void FollowTransform::Describe(Fields& fields) {
    fields("_source", _source);
    fields("_positionMask", _positionMask);
    fields("_rotationMask", _rotationMask);
}

void FollowTransform::OnLateUpdate() {
    // Without a source each masked axis keeps the object's own value, so nothing would change.
    if (!_source) return;
    Transform& own = GetTransform();
    if (_positionMask.HasAny()) own.SetPosition(Masked(_positionMask, own.Position(), _source->Position()));
    if (_rotationMask.HasAny()) own.SetEulerAngles(Masked(_rotationMask, own.EulerAngles(), _source->EulerAngles()));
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
