#pragma once

#include <memory>

#include "base/enum.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex {

namespace simulation {
class Body;
}

/// `Force` and `Acceleration` act for one fixed step, the other two at once; `Force` and `Impulse` divide by the mass.
KARVEX_ENUM(ForceMode, Force, Impulse, VelocityChange, Acceleration = 5);

/// Locks along and about the world's axes.
KARVEX_FLAGS(RigidbodyConstraints, None = 0, FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8,
             FreezePosition = 14, FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64,
             FreezeRotation = 112, FreezeAll = 126);

/// Lets the simulation move its object. Setting the transform moves the body too; a kinematic one moves only so.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    void Describe(Fields& fields) override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool isKinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// Between fixed steps the transform then glides, up to one step behind the body.
    void SetInterpolate(bool interpolate) { _interpolate = interpolate; }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);

    // Velocities and forces are ignored while the body is kinematic or its object inactive.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    /// In radians a second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    /// A sleeping body without enabled colliders leaves the simulation and just follows its transform.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

private:
    friend class simulation::Body;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    void InvalidateColliders() const;
    void ApplySettings();
    /// Null while the body cannot be pushed, or when the value is not finite.
    simulation::Body* Pushable(Vector3 value) const;

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05F;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _interpolate = false;
    /// Keeps a small, fast body from passing through thin walls.
    bool _continuous = false;
    bool _startAsleep = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    std::unique_ptr<simulation::Body> _body;
};

}  // namespace karvex
