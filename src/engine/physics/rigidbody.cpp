/*
 * Keeps the settings of a body and passes pushes on to a simulation::Body, which exists from
 * OnEnable to OnDisable. Without one, setters just store their value, and the next Body reads it
 * when it is made. Drag, gravity and constraints are applied in place, while mass and the
 * kinematic flag need the body rebuilt. Forces and torques are not accumulated: each passes
 * through Pushable and changes the velocity at once.
 */
#include "engine/physics/rigidbody.h"

#include <utility>

#include "base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/simulation/body.h"
#include "engine/physics/simulation/bullet_math.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace karvex {
namespace {

bool DependsOnMass(ForceMode mode) {
    return mode == ForceMode::Force || mode == ForceMode::Impulse;
}

float SecondsActing(ForceMode mode) {
    return mode == ForceMode::Force || mode == ForceMode::Acceleration ? Time::FixedDeltaTime() : 1;
}

}  // namespace

// Ahead of the scripts, so that they can set a velocity as they are created.
KARVEX_COMPONENT(Rigidbody, 1000);

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::Describe(Fields& fields) {
    fields("mass", _mass);
    fields("drag", _drag);
    fields("angularDrag", _angularDrag);
    fields("useGravity", _useGravity);
    fields("isKinematic", _isKinematic);
    fields("interpolate", _interpolate);
    fields("continuous", _continuous);
    fields("startAsleep", _startAsleep);
    fields("constraints", _constraints);
    fields.Method("SetUseGravity", &Rigidbody::SetUseGravity);
    fields.Method("WakeUp", &Rigidbody::WakeUp);
}

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    // The inertia is worked out from mass and shape together during a rebuild, so applying the
    // settings would not be enough.
    if (_body) _body->InvalidateShape();
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    ApplySettings();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    // Setting the value it already has returns here, so it does not wake a sleeping body.
    if (std::exchange(_useGravity, useGravity) == useGravity) return;
    ApplySettings();
    if (useGravity) WakeUp();
}

void Rigidbody::SetKinematic(bool isKinematic) {
    if (std::exchange(_isKinematic, isKinematic) == isKinematic || !_body) return;
    // Speed gained in one mode must not carry over into the other. The rebuild then sets the mass
    // and flags for the new mode.
    _body->Stop();
    _body->InvalidateShape();
    WakeUp();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    ApplySettings();
    WakeUp();
}

Vector3 Rigidbody::Position() const {
    return _body ? _body->CurrentPose().position : GetTransform().Position();
}

void Rigidbody::SetPosition(Vector3 position) {
    GetTransform().SetPosition(position);
}

Quaternion Rigidbody::Rotation() const {
    return _body ? _body->CurrentPose().rotation : GetTransform().Rotation();
}

void Rigidbody::SetRotation(Quaternion rotation) {
    GetTransform().SetRotation(rotation);
}

Vector3 Rigidbody::Velocity() const {
    return _body ? _body->Velocity() : Vector3::Zero;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (simulation::Body* body = Pushable(velocity)) body->SetVelocity(velocity);
}

Vector3 Rigidbody::AngularVelocity() const {
    return _body ? _body->AngularVelocity() : Vector3::Zero;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (simulation::Body* body = Pushable(velocity)) body->SetAngularVelocity(velocity);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    simulation::Body* body = Pushable(force);
    if (!body) return;
    // With a fixed step of 0.02 s and a mass of 2, a Force of 10 adds 10 * 0.02 / 2 = 0.1 to the
    // velocity, an Impulse of 10 adds 5 and a VelocityChange adds 10.
    const Vector3 change = force * SecondsActing(mode) / (DependsOnMass(mode) ? body->Mass() : 1);
    body->SetVelocity(body->Velocity() + change);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(Rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    simulation::Body* body = Pushable(position);
    if (!body) return;
    AddForce(force, mode);
    // The lever arm starts at the centre of mass, not at the object's origin. A force of (0, 0, 1)
    // applied 2 along x from there gives a torque of (0, -2, 0).
    AddTorque(Vector3::Cross(position - body->CenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    simulation::Body* body = Pushable(torque);
    if (!body) return;
    const Vector3 amount = torque * SecondsActing(mode);
    // SpinFrom divides by the inertia, which is to turning what mass is to moving. The other two
    // modes are taken as a change of spin directly.
    body->SetAngularVelocity(body->AngularVelocity() + (DependsOnMass(mode) ? body->SpinFrom(amount) : amount));
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(Rotation() * torque, mode);
}

void Rigidbody::Sleep() {
    if (_body) _body->Sleep();
}

void Rigidbody::WakeUp() {
    if (_body) _body->WakeUp();
}

bool Rigidbody::IsSleeping() const {
    return !_body || _body->IsSleeping();
}

void Rigidbody::OnEnable() {
    _body = std::make_unique<simulation::Body>(*this);
    if (_startAsleep) _body->Sleep();
    // Comes after the body is made, so that the colliders can find it when they look for their
    // owner again.
    InvalidateColliders();
}

void Rigidbody::OnDisable() {
    _body.reset();
    InvalidateColliders();
}

void Rigidbody::OnTransformParentChanged() {
    if (_body) _body->InvalidateShape();
}

void Rigidbody::InvalidateColliders() const {
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>()) collider->Invalidate();
}

void Rigidbody::ApplySettings() {
    if (_body) _body->ApplySettings();
}

simulation::Body* Rigidbody::Pushable(Vector3 value) const {
    // Tested before the kinematic check, so a bad value is logged even when the body would have
    // ignored it.
    if (!simulation::IsFinite(value)) {
        Log::Error("{}: a velocity or force is not finite", GetTransform().Path());
        return nullptr;
    }
    return _isKinematic ? nullptr : _body.get();
}

}  // namespace karvex
