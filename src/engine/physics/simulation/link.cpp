/*
 * Ties the two bodies of a joint together with a Bullet constraint that limits their turn. A link
 * is registered with the world for its whole life, while the constraint comes and goes through
 * AttachIfPossible and Detach. Holding the shared world keeps it alive until the link has taken
 * itself out.
 */
#include "engine/physics/simulation/link.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation/body.h"
#include "engine/physics/simulation/world.h"
#include "engine/scene/transform.h"

namespace karvex::simulation {
namespace {

constexpr int SolverIterations = 30;

Body* SimulatedBody(const Ref<Rigidbody>& rigidbody) {
    Body* body = rigidbody ? Body::Of(*rigidbody) : nullptr;
    return body && body->IsSimulated() ? body : nullptr;
}

btTransform JointFrame(const Body& body, const Transform& transform, Vector3 anchor, Quaternion rotation) {
    btTransform frame = ToBullet(Pose{{}, rotation});
    // Bullet measures from the centre of mass, so the scaled anchor is shifted there: an anchor at
    // 0.5 under a scale of 2 is 1 before the shift.
    frame.setOrigin(body.FromCenterOfMass(Vector3::Scale(anchor, transform.LossyScale())));
    return frame;
}

}  // namespace

Link::Link(CharacterJoint& joint) : _world(World::Shared()), _joint(joint) {
    _world->AddLink(*this);
}

Link::~Link() {
    Detach();
    _world->RemoveLink(*this);
}

Link& Link::Of(btTypedConstraint& constraint) {
    return *static_cast<Link*>(constraint.getUserConstraintPtr());
}

void Link::AttachIfPossible() {
    // A link that already has its constraint gets null here and returns below, so repeated calls
    // do nothing.
    Body* connected = _constraint ? nullptr : SimulatedBody(_joint._connectedBody);
    Body* own = connected ? SimulatedBody(_joint.GetComponent<Rigidbody>()) : nullptr;
    if (!own || own == connected) return;

    // The library measures the turn of the first body against the second.
    auto constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
        own->Bullet(), connected->Bullet(), JointFrame(*own, _joint.GetTransform(), _joint._anchor, {}),
        JointFrame(*connected, _joint._connectedBody->GetTransform(), _joint._connectedAnchor.value_or(Vector3::Zero),
                   _joint._restRotation));
    // The joint keeps degrees and Bullet takes radians: 90 becomes about 1.571.
    constraint->setAngularLowerLimit(ToBullet(_joint._minAngles * DegreesToRadians));
    constraint->setAngularUpperLimit(ToBullet(_joint._maxAngles * DegreesToRadians));
    constraint->setOverrideNumSolverIterations(SolverIterations);
    constraint->setUserConstraintPtr(this);
    _constraint = std::move(constraint);
    // The true switches off collisions between the two linked bodies.
    _world->Dynamics().addConstraint(_constraint.get(), true);
}

void Link::Detach() {
    if (!_constraint) return;
    // The world holds a plain pointer, so the constraint must leave it before being freed.
    _world->Dynamics().removeConstraint(_constraint.get());
    _constraint.reset();
    _world->InvalidateLinks();
}

}  // namespace karvex::simulation
