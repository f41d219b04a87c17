/*
 * Keeps the joint's settings and rest pose, and holds a simulation link while the component is
 * enabled.
 */
#include "engine/physics/character_joint.h"

#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation/link.h"
#include "engine/scene/transform.h"

namespace karvex {

KARVEX_COMPONENT(CharacterJoint);

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::Describe(Fields& fields) {
    fields.Required("connectedBody", _connectedBody);
    fields("anchor", _anchor);
    fields("minAngles", _minAngles);
    fields("maxAngles", _maxAngles);
}

void CharacterJoint::SetConnectedAnchor(Vector3 anchor) {
    _connectedAnchor = anchor;
    if (_link) _link->Detach();
}

void CharacterJoint::OnCreate() {
    const Transform& connected = _connectedBody->GetTransform();
    // This object's rotation as seen from the connected body, so turning both together leaves it
    // unchanged.
    _restRotation = connected.Rotation().Inverse() * GetTransform().Rotation();
    // The same world point in the other body's space. An anchor set before creation is kept.
    if (!_connectedAnchor) _connectedAnchor = connected.InverseTransformPoint(GetTransform().TransformPoint(_anchor));
}

void CharacterJoint::OnEnable() {
    _link = std::make_unique<simulation::Link>(*this);
}

void CharacterJoint::OnDisable() {
    _link.reset();
}

}  // namespace karvex
