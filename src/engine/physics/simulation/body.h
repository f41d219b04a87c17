#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <memory>
#include <vector>

#include "engine/physics/simulation/bullet_math.h"

namespace karvex {
class Rigidbody;
class Transform;
}  // namespace karvex

namespace karvex::simulation {

class PlacedCollider;
class World;

/// An enabled rigid body in the simulation. The library's frame for it sits at its centre of mass.
class Body {
public:
    explicit Body(Rigidbody& owner);
    Body(const Body&) = delete;
    ~Body();

    /// Null while the component is not enabled.
    static Body* Of(const Rigidbody& rigidbody);

    void AddPart(PlacedCollider& collider);
    void RemovePart(PlacedCollider& collider);
    void OnPartMoved(PlacedCollider& collider);
    bool HasParts() const { return !_parts.empty(); }
    PlacedCollider& FirstPart() const { return *_parts.front().collider; }

    /// Takes it out of the simulation until `Rebuild`.
    void InvalidateShape();
    /// Works out the shape and mass, and enters the simulation unless it is asleep and has nothing to be hit by.
    void Rebuild();
    void ApplySettings();
    bool IsSimulated() const { return _bullet.isInWorld(); }
    int Depth() const { return _depth; }

    /// Moves the body to where its transform was put by hand.
    void AdoptTransform();
    /// Notes the pose that the coming step's motion starts from.
    void RememberPose() { _previous = _pose; }
    void BeforeStep() { _velocityBeforeStep = Velocity(); }
    void AfterStep();
    /// Puts the transform that far along the last step's motion.
    void Show(float progress);

    const Pose& CurrentPose();
    Vector3 CenterOfMass();
    float Mass() const;
    Vector3 Velocity() const { return FromBullet(_bullet.getLinearVelocity()); }
    Vector3 VelocityBeforeStep() const { return _velocityBeforeStep; }
    Vector3 AngularVelocity() const { return FromBullet(_bullet.getAngularVelocity()); }
    void SetVelocity(Vector3 velocity);
    void SetAngularVelocity(Vector3 velocity);
    /// The change of angular velocity that an angular impulse causes.
    Vector3 SpinFrom(Vector3 angularImpulse);

    void Stop();
    void Sleep();
    void WakeUp();
    bool IsSleeping() const { return !_bullet.isActive(); }

    btRigidBody& Bullet() { return _bullet; }
    /// A point of the object, scaled but not turned, in the library's frame.
    btVector3 FromCenterOfMass(Vector3 point) const { return ToBullet(point) - _centerOfMass; }

private:
    struct Part {
        PlacedCollider* collider;
        btTransform offset;
    };

    btTransform OffsetOf(PlacedCollider& collider) const;
    btCollisionShape& CombineParts();
    void SetMassProperties(const btCollisionShape& shape);
    void Teleport();
    void Leave();
    void CatchUp();

    // What every frame reads and writes comes ahead of the library's body, which is large.
    std::shared_ptr<World> _world;
    Rigidbody& _owner;
    Transform& _transform;
    Pose _pose;
    Pose _previous;
    /// What was last written to the transform, and what that read back as.
    Pose _written;
    Pose _shown;
    Vector3 _velocityBeforeStep;
    bool _awaitsRebuild = false;
    bool _faultReported = false;
    int _depth = 0;

    std::vector<Part> _parts;
    btVector3 _centerOfMass{0, 0, 0};
    btEmptyShape _noShape;
    std::unique_ptr<btCompoundShape> _compound;
    btRigidBody _bullet;
};

}  // namespace karvex::simulation
