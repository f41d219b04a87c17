/*
 * Gives action lists named operations on an object's rigidbody, box collider, layer and parent.
 * The body comes from a lookup that is kept after its first use, while colliders are looked up
 * anew on each call. Releasing the body through SetKinematic resets gravity and constraints, so an
 * operation that wants other settings has to apply them after that call.
 */
#include "game/world/actions/physics_actions.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_assets.h"
#include "engine/physics/rigidbody.h"
#include "game/shooting/impacts/hitable.h"
#include "game/world/movement/uncontroled.h"

namespace karvex::world {

KARVEX_COMPONENT(PhysicsActions);

void PhysicsActions::Describe(Fields& fields) {
    fields.Method("SetKinematic", &PhysicsActions::SetKinematic);
    fields.Method("SetColliderState", &PhysicsActions::SetColliderState);
    fields.Method("SetFleeingRigidBody", &PhysicsActions::SetFleeingRigidBody);
    fields.Method("LockXZPosition", &PhysicsActions::LockXZPosition);
    fields.Method("DeactivateGravityAndKinematic", &PhysicsActions::DeactivateGravityAndKinematic);
    fields.Method("ResetVelocity", &PhysicsActions::ResetVelocity);
    fields.Method("MultiplyCollider", &PhysicsActions::MultiplyCollider);
    fields.Method("UnparentFromAll", &PhysicsActions::UnparentFromAll);
    fields.Method("ChangeLayer", &PhysicsActions::ChangeLayer);
    fields.Method("MakeJeepRigidOnFall", &PhysicsActions::MakeJeepRigidOnFall);
}

// The object must carry a Rigidbody, since the reference is formed from the lookup without a test.
karvex::Rigidbody& PhysicsActions::Rigidbody() {
    if (!_rigidbody) _rigidbody = GetComponent<karvex::Rigidbody>();
    return *_rigidbody;
}

void PhysicsActions::SetKinematic(bool active) {
    Rigidbody().SetKinematic(active);
    // Becoming kinematic leaves gravity and constraints as they were; only a release resets them.
    if (active) return;
    Rigidbody().SetUseGravity(true);
    Rigidbody().SetConstraints(RigidbodyConstraints::None);
}

void PhysicsActions::SetColliderState(bool state) {
    GetComponent<Collider>()->SetEnabled(state);
}

void PhysicsActions::SetFleeingRigidBody() {
    SetKinematic(false);
    // Has to follow the release, which clears the constraints. Turning about Y stays free, so the
    // body can still change heading but not tip over.
    Rigidbody().SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
}

void PhysicsActions::LockXZPosition() {
    Rigidbody().SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ);
}

void PhysicsActions::DeactivateGravityAndKinematic() {
    SetKinematic(false);
    // SetKinematic(false) has just switched gravity on, so this cannot come first.
    Rigidbody().SetUseGravity(false);
}

void PhysicsActions::ResetVelocity() {
    Rigidbody().SetVelocity(Vector3::Zero);
    Rigidbody().SetAngularVelocity(Vector3::Zero);
}

void PhysicsActions::MultiplyCollider() {
    const Ref<BoxCollider> box = GetComponent<BoxCollider>();
    box->SetEnabled(true);
    // The factor applies to the current size, so calls compound: a side of 0.1 becomes 2, and a
    // second call makes it 40.
    box->SetSize(box->Size() * 20);
    ChangeLayer(Layers::Default);
}

void PhysicsActions::UnparentFromAll() {
    GetTransform().SetParent(Ref<Transform>());
    SetKinematic(false);
    ResetVelocity();
    // Releases the body once more, this time ending with gravity off, so the object starts its
    // drift from rest.
    DeactivateGravityAndKinematic();
    if (const Ref<shooting::Hitable> hitable = GetComponent<shooting::Hitable>()) hitable->SetIndestructable(false);
    if (const Ref<Uncontroled> uncontrolled = GetComponent<Uncontroled>()) uncontrolled->Enable();
    Invoke("MultiplyCollider", 1);
}

void PhysicsActions::ChangeLayer(int newLayer) {
    GetSceneObject().SetLayer(newLayer);
}

void PhysicsActions::MakeJeepRigidOnFall() {
    const Ref<BoxCollider> box = GetComponent<BoxCollider>();
    box->SetSharedMaterial({});
    box->OwnMaterial().bounciness = 0.05F;
    // One friction serves both sliding and resting in our physics.
    box->OwnMaterial().friction = 0.9F;
}

}  // namespace karvex::world
