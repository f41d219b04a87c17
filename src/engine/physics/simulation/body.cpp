/*
 * Keeps a Bullet rigid body and a scene transform in step, in both directions. A change of parts
 * or mass takes the body out of the world and queues a Rebuild, which combines the shapes, sets
 * the mass and puts it back. AdoptTransform takes moves made from outside into _pose; AfterStep
 * reads the simulated pose into it, and Show writes it to the transform. _written is what Show
 * asked for and _shown what the transform then returned, so a transform that differs from _shown
 * was moved by someone else. _pose describes the object's origin, while Bullet's frame sits at the
 * centre of mass.
 */
#include "engine/physics/simulation/body.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation/link.h"
#include "engine/physics/simulation/placed_collider.h"
#include "engine/physics/simulation/world.h"
#include "engine/scene/transform.h"

namespace karvex::simulation {
namespace {

constexpr float MinMass = 1e-4F;
constexpr btScalar RestSpeed = 0.3;
constexpr btScalar RestSpin = 1.5;

Pose PoseOf(const Transform& transform) {
    // A root's world pose is its local one, which lies in its node: reading it there leaves the matrix alone, and
    // the transform out of date, so that the moves that follow mark nothing again.
    if (!transform.ParentPointer()) return {transform.LocalPosition(), transform.LocalRotation()};
    return {transform.Position(), transform.Rotation()};
}

bool IsSameRotation(const btTransform& a, const btTransform& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle, so this tolerates about 0.16 degrees.
    return std::abs(a.getRotation().dot(b.getRotation())) > 1 - 1e-6;
}

btVector3 FreeAxes(RigidbodyConstraints constraints, RigidbodyConstraints lockOfX) {
    const auto isFree = [&](int axis) {
        // The locks of the three axes are neighbouring bits: FreezePositionX is 2, shifted to 4
        // for y and 8 for z. Constraints of 10 thus give the factors (0, 1, 0).
        return (static_cast<int>(constraints) & static_cast<int>(lockOfX) << axis) == 0;
    };
    return btVector3(isFree(0), isFree(1), isFree(2));
}

/// The share of the velocity lost in a second.
btScalar DampingOf(float drag) {
    // Bullet keeps (1 - damping) to the power of the time step, which makes this an exponential
    // decay that does not depend on the step length. A drag of 1 gives a damping of about 0.63.
    return 1 - std::exp(-drag);
}

}  // namespace

Body::Body(Rigidbody& owner)
    : _world(World::Shared()), _owner(owner), _transform(owner.GetTransform()), _bullet(1, nullptr, &_noShape) {
    _bullet.setUserPointer(this);
    // Without this flag Bullet would overwrite the body's own gravity with the world's whenever it
    // is added.
    _bullet.setFlags(_bullet.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _bullet.setSleepingThresholds(RestSpeed, RestSpin);
    ApplySettings();
    InvalidateShape();
}

Body::~Body() {
    while (HasParts()) FirstPart().Invalidate();
    Leave();
    // Must come after the parts are gone, because taking a part out can queue a rebuild again.
    _world->CancelRebuild(*this);
}

Body* Body::Of(const Rigidbody& rigidbody) {
    return rigidbody._body.get();
}

void Body::AddPart(PlacedCollider& collider) {
    InvalidateShape();
    _parts.push_back({&collider, OffsetOf(collider)});
}

void Body::RemovePart(PlacedCollider& collider) {
    // Comes before the erase: Leave wakes the neighbours only while the body still has parts, and
    // this may be the last one.
    InvalidateShape();
    std::erase_if(_parts, [&](const Part& part) { return part.collider == &collider; });
}

void Body::OnPartMoved(PlacedCollider& collider) {
    Part& part = *std::ranges::find(_parts, &collider, &Part::collider);
    const btTransform offset = OffsetOf(collider);
    // Moves below about 3 mm are ignored to save a rebuild. The stored offset stays as it was, so
    // slow drift adds up until it passes the limit.
    if (offset.getOrigin().distance2(part.offset.getOrigin()) < 1e-5 && IsSameRotation(offset, part.offset)) return;
    part.offset = offset;
    InvalidateShape();
}

btTransform Body::OffsetOf(PlacedCollider& collider) const {
    return ToBullet(PoseOf(_transform)).inverseTimes(collider.Object().getWorldTransform());
}

void Body::InvalidateShape() {
    Leave();
    if (!std::exchange(_awaitsRebuild, true)) _world->QueueRebuild(*this);
}

void Body::Leave() {
    if (!IsSimulated()) return;
    while (_bullet.getNumConstraintRefs() > 0) Link::Of(*_bullet.getConstraintRef(0)).Detach();
    // Bodies asleep on top of this one would otherwise stay hanging in the air.
    if (HasParts()) _world->WakeBodiesAround(_bullet);
    _world->RemoveBody(*this);
}

void Body::Rebuild() {
    if (!std::exchange(_awaitsRebuild, false)) return;
    AdoptTransform();

    btCollisionShape& shape = CombineParts();
    _bullet.setCollisionShape(&shape);
    SetMassProperties(shape);
    ApplySettings();
    // AdoptTransform may have placed the frame with the old centre of mass, so it is placed again
    // with the new one.
    Teleport();
    // Keeps the shift of the frame from being read as movement, and so as velocity, of a kinematic
    // body.
    _bullet.setInterpolationWorldTransform(_bullet.getWorldTransform());

    _depth = 0;
    for (const Transform* above = &_transform; above; above = above->ParentPointer()) ++_depth;
    // A body without parts has nothing to collide with, so it joins only when it is awake and has
    // to be moved by the simulation.
    if (HasParts() || (!IsSleeping() && !_owner._isKinematic)) _world->AddBody(*this);
}

btCollisionShape& Body::CombineParts() {
    _centerOfMass.setZero();
    if (!HasParts()) return _noShape;

    btScalar totalVolume = 0;
    for (const Part& part : _parts) {
        const Vector3 size = part.collider->GetShape().halfSize;
        // The product of the half sizes serves as the weight: weights of 1 at x = 0 and 2 at x = 3
        // put the centre at x = 2. The floor keeps flat parts from making the total zero.
        const btScalar volume = std::max(size.x * size.y * size.z, 1e-9F);
        _centerOfMass += part.offset.getOrigin() * volume;
        totalVolume += volume;
    }
    _centerOfMass /= totalVolume;

    // A single unrotated part needs no compound, since the centre of mass is then the part's own
    // origin.
    if (_parts.size() == 1 && IsSameRotation(_parts.front().offset, btTransform::getIdentity())) {
        return *FirstPart().GetShape().bullet;
    }
    _compound = std::make_unique<btCompoundShape>(false);
    for (const Part& part : _parts) {
        // Bullet turns a body about the origin of its shape, so the children are shifted to bring
        // the centre of mass there.
        const btTransform offset(part.offset.getBasis(), part.offset.getOrigin() - _centerOfMass);
        _compound->addChildShape(offset, part.collider->GetShape().bullet.get());
    }
    return *_compound;
}

void Body::SetMassProperties(const btCollisionShape& shape) {
    const btScalar mass = _owner._isKinematic ? 0 : Mass();
    btVector3 inertia(mass, mass, mass);
    if (HasParts() && mass > 0) shape.calculateLocalInertia(mass, inertia);
    _bullet.setMassProps(mass, inertia);
    // Follows setMassProps, which marks a body of zero mass as static; this replaces that mark
    // with the kinematic one.
    _bullet.setCollisionFlags(btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                              (_owner._isKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
    if (!IsSleeping()) _bullet.forceActivationState(_owner._isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);

    const Vector3 size = HasParts() && _owner._continuous ? FirstPart().GetShape().halfSize : Vector3::Zero;
    const float thinnest = std::min({size.x, size.y, size.z});
    // The first part stands for the whole body. Half sizes of (0.5, 0.1, 0.5) give a threshold of
    // 0.1 and a sphere of 0.08; a threshold of zero turns the sweep off.
    _bullet.setCcdMotionThreshold(thinnest);
    _bullet.setCcdSweptSphereRadius(thinnest * 0.8);
}

void Body::ApplySettings() {
    _bullet.setGravity(ToBullet(_owner._useGravity ? _world->Gravity() : Vector3::Zero));
    _bullet.setDamping(DampingOf(_owner._drag), DampingOf(_owner._angularDrag));
    _bullet.setLinearFactor(FreeAxes(_owner._constraints, RigidbodyConstraints::FreezePositionX));
    _bullet.setAngularFactor(FreeAxes(_owner._constraints, RigidbodyConstraints::FreezeRotationX));
    // Removes the speed along axes that have just been locked.
    _bullet.setLinearVelocity(_bullet.getLinearVelocity() * _bullet.getLinearFactor());
    _bullet.setAngularVelocity(_bullet.getAngularVelocity() * _bullet.getAngularFactor());
}

void Body::AdoptTransform() {
    const Pose actual = PoseOf(_transform);
    if (actual == _shown) return;
    if (!IsFinite(actual)) {
        if (!std::exchange(_faultReported, true)) Log::Error("{}: a body's pose is not finite", _transform.Path());
        return;
    }

    // Position and rotation are taken separately, so moving an interpolated object does not set
    // its rotation back to the older one on display. _previous follows, so that Show does not
    // glide there from the old place.
    if (actual.position != _shown.position) _pose.position = _previous.position = actual.position;
    if (actual.rotation != _shown.rotation) _pose.rotation = _previous.rotation = actual.rotation;
    _written = _shown = actual;
    Teleport();
    if (IsSimulated()) WakeUp();
}

void Body::Teleport() {
    const btTransform frame = ToBullet(_pose) * btTransform(btMatrix3x3::getIdentity(), _centerOfMass);
    // The library takes a kinematic body's velocity from the distance to its last frame, which must stay.
    if (_owner._isKinematic) {
        _bullet.setWorldTransform(frame);
    } else {
        _bullet.setCenterOfMassTransform(frame);
    }
}

void Body::AfterStep() {
    if (_owner._isKinematic || IsSleeping()) return;
    const Pose moved =
        FromBullet(_bullet.getWorldTransform() * btTransform(btMatrix3x3::getIdentity(), -_centerOfMass));
    _pose.position = moved.position;
    // When no axis can turn, the rotation is kept as it was set, free of rounding from the trip
    // through Bullet's matrix.
    if (!_bullet.getAngularFactor().isZero()) _pose.rotation = moved.rotation;
}

void Body::Show(float progress) {
    if (_owner._isKinematic) return;
    Pose wanted = _pose;
    if (_owner._interpolate && progress < 1 && _previous != _pose) {
        wanted = {Vector3::Lerp(_previous.position, _pose.position, progress),
                  Quaternion::Lerp(_previous.rotation, _pose.rotation, progress)};
    }

    // A body above this one may just have carried the transform away.
    if (wanted == _written && PoseOf(_transform) == _shown) return;
    _transform.SetPositionAndRotation(wanted.position, wanted.rotation);
    _written = wanted;
    // Read back because a parent's matrix can round the values; AdoptTransform would otherwise
    // take the difference for a move from outside.
    _shown = PoseOf(_transform);
}

void Body::CatchUp() {
    // The order matters: refreshing the colliders can queue a rebuild. AdoptTransform still
    // follows, as Rebuild returns early when none is due.
    _world->RefreshColliders();
    Rebuild();
    AdoptTransform();
}

const Pose& Body::CurrentPose() {
    AdoptTransform();
    return _pose;
}

Vector3 Body::CenterOfMass() {
    CatchUp();
    return FromBullet(_bullet.getCenterOfMassPosition());
}

float Body::Mass() const {
    // Bullet treats a mass of zero as immovable, so zero and negative masses are raised to the
    // minimum.
    return std::max(MinMass, _owner._mass);
}

void Body::SetVelocity(Vector3 velocity) {
    _bullet.setLinearVelocity(ToBullet(velocity) * _bullet.getLinearFactor());
    if (velocity != Vector3::Zero) WakeUp();
}

void Body::SetAngularVelocity(Vector3 velocity) {
    _bullet.setAngularVelocity(ToBullet(velocity) * _bullet.getAngularFactor());
    if (velocity != Vector3::Zero) WakeUp();
}

Vector3 Body::SpinFrom(Vector3 angularImpulse) {
    CatchUp();
    return FromBullet(_bullet.getInvInertiaTensorWorld() * ToBullet(angularImpulse));
}

void Body::Stop() {
    _bullet.setLinearVelocity({0, 0, 0});
    _bullet.setAngularVelocity({0, 0, 0});
}

void Body::Sleep() {
    Stop();
    _bullet.forceActivationState(ISLAND_SLEEPING);
    // With parts it stays in the world, where others can still touch it.
    if (!HasParts()) Leave();
}

void Body::WakeUp() {
    _bullet.forceActivationState(_owner._isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    _bullet.setDeactivationTime(0);
    // Brings back a body that left when it fell asleep without parts, by way of a rebuild.
    if (!IsSimulated()) InvalidateShape();
}

}  // namespace karvex::simulation
