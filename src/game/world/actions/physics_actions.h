#pragma once

#include "base/ref.h"
#include "engine/scene/component.h"

namespace karvex {
class Rigidbody;
}

namespace karvex::world {

/// Changes to its object's body and collider, for action lists to call.
class PhysicsActions : public Component {
public:
    void Describe(Fields& fields) override;

    /// Releasing the body also gives it gravity and frees its axes.
    void SetKinematic(bool active);
    void SetColliderState(bool state);
    void SetFleeingRigidBody();
    void LockXZPosition();
    void DeactivateGravityAndKinematic();
    void ResetVelocity();
    /// Makes a small thing easy to hit.
    void MultiplyCollider();
    /// Lets the object float free as something that can be shot.
    void UnparentFromAll();
    void ChangeLayer(int newLayer);
    void MakeJeepRigidOnFall();

private:
    /// The object's body, looked up on first use.
    karvex::Rigidbody& Rigidbody();

    Ref<karvex::Rigidbody> _rigidbody;
};

}  // namespace karvex::world
