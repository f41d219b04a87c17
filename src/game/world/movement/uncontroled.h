#pragma once

#include <vector>

#include "engine/physics/rigidbody.h"
#include "game/world/actions/action.h"
#include "game/world/movement/movement.h"

namespace karvex {
class PhysicsMaterial;
}

namespace karvex::world {

/// An object that has lost control: timed forces carry it off, with effects and actions as it crashes and comes to
/// rest. Like the other movements it stands beside the mission's classes rather than inside them.
class Uncontroled : public Movement {
public:
    struct TimedForce {
        void Describe(Fields& fields);

        Vector3 Force;
        Vector3 Torque;
        /// Given to all the object's colliders when the force first acts, unless it is negative.
        float Friction = -1;
        bool Global = false;
        float StartTime = 0;
        float Duration = 0;
        karvex::ForceMode ForceMode = karvex::ForceMode::Force;
        Ref<SceneObject> FeedbackFx;

        bool FeedbackShowed = false;
        float Timer = 0;
    };

    void Describe(Fields& fields) override;

    void Enable() override;
    void Disable() override { _running = false; }
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;

private:
    void OnCreate() override;
    void OnFixedUpdate() override;

    Routine ResetColliders();
    void Apply(TimedForce& force, Rigidbody& body);
    bool IsCrashing() const;
    void AttachEffect(const Ref<SceneObject>& effect) const;

    /// A list of records has no empty entries to pass over.
    std::vector<TimedForce> _forces;
    Action _onCollisionAction;
    Ref<SceneObject> onCollisionFx;
    /// Otherwise a free-standing effect appears at every new contact.
    bool _collisionFxOnce = true;
    Action _onStopAction;
    /// Rest is watched for only when this is set.
    Ref<SceneObject> onStopFx;
    bool _turnColliderOn = false;
    /// As the level lists them; an entry left empty there is passed over.
    std::vector<Ref<Collider>> _collidersToDisable;
    float _minSpeedToExplode = 0;
    Ref<PhysicsMaterial> _materialToReplace;

    /// The object's own, then those of the object and its children again: its own come twice.
    std::vector<Ref<Collider>> colliders;
    bool _running = false;
    bool _stopped = false;
    bool _collided = false;
    bool _collisionActed = false;
    Ref<Rigidbody> rigidbodyComponent;
    float _lastSpeed = 0;
    /// A step earlier: by the time a contact is reported it has already slowed the body.
    float _lastSpeed2 = 0;
};

}  // namespace karvex::world
