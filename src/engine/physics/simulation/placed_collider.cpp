/*
 * Keeps a collider's Bullet shape, its place in the search tree and its part in the simulation in
 * step with its transform. A move only marks it stale; Refresh does the work later, rebuilding the
 * shape when the settings or scale have changed and otherwise just moving it. On a rebuild,
 * JoinSimulation picks one role, and LeaveSimulation undoes exactly that role. Rays and bounds use
 * the pose of the last refresh, so callers must refresh first.
 */
#include "engine/physics/simulation/placed_collider.h"

#include <array>
#include <cmath>
#include <utility>

#include "base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation/body.h"
#include "engine/physics/simulation/world.h"
#include "engine/physics/static_geometry.h"
#include "engine/scene/scene_object.h"

namespace karvex::simulation {
namespace {

/// Scales read back through a chain of rotations jitter by about a millionth.
bool IsSameScale(Vector3 a, Vector3 b) {
    // Lengths are compared squared, so 1e-8 allows a difference of a ten-thousandth: 0.0001 for a
    // scale of length 1.
    return (a - b).LengthSquared() <= 1e-8F * a.LengthSquared();
}

/// Corner `i` is on the positive side of X, Y and Z where its bits 1, 2 and 4 are set.
constexpr std::array BoxTriangles{2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4, 1, 3, 7, 1, 7, 5,
                                  0, 4, 6, 0, 6, 2, 4, 5, 7, 4, 7, 6, 0, 2, 3, 0, 3, 1};

}  // namespace

PlacedCollider::PlacedCollider(Collider& collider)
    : _world(World::Shared()),
      _id(_world->Register(*this)),
      _layer(collider.GetSceneObject().Layer()),
      _transform(collider.GetTransform()),
      _collider(collider) {
    // Bullet calls the contact callback only for objects that carry the material flag; without it
    // a static collider would not ask for its ids and materials to be set.
    _object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    Watch(_collider.GetTransform());
    Invalidate();
}

PlacedCollider::~PlacedCollider() {
    // Whatever may hold a pointer to this collider lets go here, while its shape and object still
    // exist.
    LeaveSimulation();
    _world->Colliders().Remove(*this);
    _world->Colliders().ClearStale(*this);
    _world->Colliders().LeaveFigure(*this);
    _world->Unregister(*this);
}

void PlacedCollider::Invalidate() {
    _layer = _collider.GetSceneObject().Layer();
    // Has to be set before the call below, which leaves the simulation at once only when a rebuild
    // is due.
    _needsRebuild = true;
    OnTransformMoved();
}

void PlacedCollider::OnLayerChanged() {
    _layer = _collider.GetSceneObject().Layer();
    _needsRebuild = true;
}

void PlacedCollider::OnTransformMoved() {
    // What the simulation still holds must not wait on a layer that the simulation never looks at.
    if (_needsRebuild) LeaveSimulation();
    _world->Colliders().MarkStale(*this);
}

void PlacedCollider::Refresh() {
    if (!_world->Colliders().ClearStale(*this)) return;

    const Transform& transform = _transform;
    const Vector3 scale = transform.LossyScale();
    // The exchange stands first so that the flag is cleared whichever reason applies. A collider
    // without a leaf is rebuilt too, which gives one that failed before another try.
    const bool isRebuilt = std::exchange(_needsRebuild, false) || !IsValid() || !IsSameScale(scale, _scale);
    // Rebuild overwrites the reach, and the figure is told below whether it changed.
    const float reach = _reach;
    if (isRebuilt) Rebuild(scale);
    const Pose pose{transform.TransformPoint(_center), transform.Rotation()};

    if (_shape.kind == ScaledShape::Kind::None || !IsFinite(pose)) {
        LeaveSimulation();
        _world->Colliders().Remove(*this);
        _world->Colliders().LeaveFigure(*this);
        // The flag stays set, so a collider that keeps failing does not fill the log.
        if (!std::exchange(_faultReported, true)) {
            Log::Error("{}: a collider needs a finite position and a positive size and scale", transform.Path());
        }
        return;
    }

    // The pose goes in before joining, because the static role reads world bounds from it.
    _object.setWorldTransform(ToBullet(pose));
    _world->Colliders().Place(*this);
    if (isRebuilt) {
        JoinSimulation();
        // A shape under a body may wait for a question that comes near it, measured from the body: one that only
        // answers questions until then, and a body's own part until then or the next step, which brings every part
        // of the simulation up to date.
        if (_owner && (_role == Role::None || _role == Role::BodyPart) && std::isfinite(_reach)) {
            _world->Colliders().JoinFigure(*this, _reach != reach);
        } else {
            _world->Colliders().LeaveFigure(*this);
        }
    } else {
        FollowInSimulation();
    }
}

void PlacedCollider::PrefetchSelf() const {
    __builtin_prefetch(this);
    // The leaf may lie on another cache line than the start of the object, and PrefetchPose reads
    // it.
    __builtin_prefetch(&_leaf);
}

void PlacedCollider::PrefetchPose() const {
    _transform.PrefetchWorldPose();
    const auto* pose = reinterpret_cast<const char*>(&_object.getWorldTransform());
    // One hint per 64 bytes: a transform of 128 bytes gets them at 0 and 64. The 1 announces a
    // write, since Refresh replaces the pose.
    for (std::size_t offset = 0; offset < sizeof(btTransform); offset += 64) __builtin_prefetch(pose + offset, 1);
    if (_leaf) __builtin_prefetch(_leaf);
}

void PlacedCollider::Rebuild(Vector3 scale) {
    // Leaving comes first because removal still needs the old shape, owner and body.
    LeaveSimulation();
    _scale = scale;
    _center = _collider.Center();
    _reach = _collider.ShapeReach();
    _owner = _collider.AttachedRigidbody();
    _isOnBody = _owner && &_owner->GetTransform() == &_transform;
    // A zero or negative scale on any axis gives an empty shape, which Refresh reports and takes
    // out.
    _shape = scale.x > 0 && scale.y > 0 && scale.z > 0 ? _collider.MakeShape(scale) : ScaledShape();
    _object.setCollisionShape(_shape.bullet.get());
    // PlacedCollider::Of and the contact callback find their way back through this pointer.
    if (_shape.bullet) _shape.bullet->setUserPointer(this);
}

void PlacedCollider::JoinSimulation() {
    // Colliders on query-only layers keep the role None and still answer questions from the tree.
    if (!_world->Rules().SimulatedLayers().Contains(_layer)) return;
    // Tested before the owner, so a trigger on a body does not become one of its solid parts.
    if (_collider.IsTrigger()) {
        _role = Role::Trigger;
        _world->Contacts().AddTrigger(*this);
    } else if (_owner) {
        _role = Role::BodyPart;
        _body = Body::Of(*_owner);
        _body->AddPart(*this);
    } else {
        _role = Role::Static;
        _world->Dynamics().addCollisionObject(&_object, btBroadphaseProxy::StaticFilter,
                                              ~btBroadphaseProxy::StaticFilter);
        // Bullet skips a pair when neither side is active, so a body asleep on this object costs
        // no contact work.
        _object.forceActivationState(ISLAND_SLEEPING);
        _world->StaticChanged(WorldBounds());
    }
}

void PlacedCollider::FollowInSimulation() {
    // A trigger needs nothing here, as its bounds are read afresh each time overlaps are
    // collected.
    if (_role == Role::BodyPart) _body->OnPartMoved(*this);
    if (_role == Role::Static) _world->Dynamics().updateSingleAabb(&_object);
}

void PlacedCollider::LeaveSimulation() {
    // The role is cleared as it is read, so a second call does nothing.
    switch (std::exchange(_role, Role::None)) {
        case Role::None: break;
        case Role::Trigger: _world->Contacts().RemoveTrigger(*this); break;
        case Role::BodyPart: std::exchange(_body, nullptr)->RemovePart(*this); break;
        case Role::Static:
            // Bodies asleep on this collider must wake before it goes, or they would stay hanging
            // where it was.
            _world->WakeBodiesAround(_object);
            _world->Dynamics().removeCollisionObject(&_object);
            _world->StaticChanged(WorldBounds());
            break;
    }
}

Bounds PlacedCollider::WorldBounds() const {
    btVector3 min;
    btVector3 max;
    // Needs a shape, so an empty collider must not be asked for its bounds.
    _shape.bullet->getAabb(_object.getWorldTransform(), min, max);
    return Bounds::FromMinMax(FromBullet(min), FromBullet(max));
}

std::optional<ShapeHit> PlacedCollider::Raycast(const Ray& ray, float maxDistance) const {
    if (!IsValid()) return std::nullopt;
    const btTransform& pose = _object.getWorldTransform();
    // Multiplying a vector by the basis from the left turns it by the inverse rotation. The pose
    // holds no scale, so distances are the same in both spaces.
    return _shape.Raycast(pose.invXform(ToBullet(ray.origin)), ToBullet(ray.direction) * pose.getBasis(), maxDistance);
}

RaycastHit PlacedCollider::Report(const Ray& ray, const ShapeHit& hit) const {
    return {.collider = &_collider,
            .rigidbody = _owner,
            .point = FromBullet(ToBullet(ray.origin) + ToBullet(ray.direction) * hit.distance),
            .normal = FromBullet(_object.getWorldTransform().getBasis() * hit.normal),
            .distance = static_cast<float>(hit.distance)};
}

void PlacedCollider::AppendTo(StaticGeometry& geometry) const {
    const btTransform& pose = _object.getWorldTransform();
    if (_shape.kind == ScaledShape::Kind::Triangles) {
        for (const Vector3 corner : _shape.corners) geometry.triangles.push_back(FromBullet(pose(ToBullet(corner))));
        return;
    }

    // Walkers keep clear of a round shape's whole box.
    std::array<Vector3, 8> corners;
    for (int index = 0; index < 8; ++index) {
        // Index 5 has bits 1 and 4 set and gives the corner at +X, -Y, +Z.
        const Vector3 side{index & 1 ? 1.0F : -1.0F, index & 2 ? 1.0F : -1.0F, index & 4 ? 1.0F : -1.0F};
        corners[index] = FromBullet(pose(ToBullet(Vector3::Scale(side, _shape.halfSize))));
    }
    for (const int index : BoxTriangles) geometry.triangles.push_back(corners[index]);

    // This entry is the height of the shape's own up axis; above 0.9999 it leans by less than
    // about 0.8 degrees.
    const bool isUpright = pose.getBasis()[1][1] > 0.9999;
    if (isUpright && _shape.halfSize.y > 1) {
        // Corners 0, 1, 5 and 4 run round the bottom face, and 0 and 2 give the bottom and top
        // heights. Only shapes more than 2 units tall get here.
        geometry.blocks.push_back({{corners[0], corners[1], corners[5], corners[4]}, corners[0].y, corners[2].y});
    }
}

}  // namespace karvex::simulation
