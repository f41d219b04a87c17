/*
 * Builds Bullet shapes from sizes that are already scaled and casts rays against them in the
 * shape's own space. The factories return an empty shape when the input cannot make one, so
 * callers test the kind. Raycast picks the method by kind: boxes and round shapes are solved
 * directly, triangles and hulls go through Bullet. A ray that starts inside a box or a round shape
 * does not hit it.
 */
#include "engine/physics/simulation/scaled_shape.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/simulation/bullet_math.h"

namespace karvex::simulation {
namespace {

constexpr float MaxMargin = 0.04F;

bool IsPositive(float size) {
    // NaN fails the first comparison and infinity the second.
    return size > 0 && std::isfinite(size);
}

// Takes the last near side the ray crosses and the first far side; it hits if it enters before it
// leaves. With half size 1, from x = -3 along +X, it enters at 2 and leaves at 4, and the normal
// is -X.
std::optional<ShapeHit> RaycastBox(const ScaledShape& box, const btVector3& origin, const btVector3& direction) {
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar leave = BT_LARGE_FLOAT;
    int enterAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar half = box.halfSize[axis];
        // A ray parallel to these sides would divide by zero; it either lies between them
        // throughout or misses the box.
        if (direction[axis] == 0) {
            if (std::abs(origin[axis]) > half) return std::nullopt;
            continue;
        }
        const btScalar nearSide = -std::copysign(half, direction[axis]);
        const btScalar near = (nearSide - origin[axis]) / direction[axis];
        leave = std::min(leave, (-nearSide - origin[axis]) / direction[axis]);
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
    }
    // A negative entry means that the ray starts inside or that the box lies behind it.
    if (enter < 0 || enter > leave) return std::nullopt;
    btVector3 normal(0, 0, 0);
    normal[enterAxis] = -std::copysign(1.0, direction[enterAxis]);
    return ShapeHit{enter, normal};
}

/// Where a ray from outside first comes within `radius` of the origin; the direction need not have length 1.
std::optional<btScalar> EnterRadius(const btVector3& origin, const btVector3& direction, btScalar radius) {
    const btScalar squared = direction.length2();
    const btScalar approach = origin.dot(direction);
    // Solves the quadratic for the distance to the origin. From (-3, 0, 0) along +X with radius 1,
    // approach is -3 and the discriminant 9 - 8 = 1, so the distance is 3 - 1 = 2.
    const btScalar discriminant = approach * approach - squared * (origin.length2() - radius * radius);
    // The length is zero for a ray along a capsule's axis once that axis is removed, and must be
    // caught before the division.
    if (squared == 0 || discriminant < 0) return std::nullopt;
    const btScalar distance = (-approach - std::sqrt(discriminant)) / squared;
    return distance >= 0 ? std::optional(distance) : std::nullopt;
}

std::optional<ShapeHit> RaycastRound(const ScaledShape& round, const btVector3& origin, const btVector3& direction) {
    const int axis = round.axis;
    const btScalar halfLength = round.halfSize[axis] - round.radius;
    // Gives the offset from the nearest point of the core segment. With a half length of 1, a
    // point at 1.5 on the axis keeps 0.5 of it, and one at 0.7 keeps none.
    const auto fromCore = [&](btVector3 point) {
        point[axis] -= std::clamp(point[axis], -halfLength, halfLength);
        return point;
    };
    if (fromCore(origin).length() <= round.radius) return std::nullopt;

    btVector3 along(0, 0, 0);
    along[axis] = 1;
    // Dropping the axis from both vectors turns the side into a circle. The distance still holds
    // for the full ray, which is why EnterRadius must accept directions shorter than 1.
    std::optional<btScalar> nearest =
        EnterRadius(origin - along * origin[axis], direction - along * direction[axis], round.radius);
    // Beyond the straight part the surface belongs to the caps, tested next.
    if (nearest && std::abs(origin[axis] + direction[axis] * *nearest) > halfLength) nearest.reset();
    // For a sphere the half length is 0 and both caps are the same.
    for (const btScalar end : {-halfLength, halfLength}) {
        const std::optional<btScalar> cap = EnterRadius(origin - along * end, direction, round.radius);
        if (cap && (!nearest || *cap < *nearest)) nearest = cap;
    }
    if (!nearest) return std::nullopt;
    return ShapeHit{*nearest, fromCore(origin + direction * *nearest).normalized()};
}

std::optional<ShapeHit> RaycastTriangles(const ScaledShape& shape, const btVector3& origin,
                                         const btVector3& direction) {
    // No corner is farther from the start than the first two terms together, so a ray of unit
    // direction reaches past the whole shape.
    const btScalar length = origin.length() + shape.halfSize.Length() + 1;
    const btVector3 end = origin + direction * length;
    const btTransform identity = btTransform::getIdentity();
    btCollisionObject object;
    btCollisionWorld::ClosestRayResultCallback result(origin, end);
    result.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    btCollisionWorld::rayTestSingle(btTransform(identity.getBasis(), origin), btTransform(identity.getBasis(), end),
                                    &object, shape.bullet.get(), identity, result);
    if (!result.hasHit() || result.m_closestHitFraction <= 0) return std::nullopt;
    // The fraction counts along the cast segment: 0.25 of a length of 8 is a distance of 2.
    return ShapeHit{result.m_closestHitFraction * length, result.m_hitNormalWorld.normalized()};
}

}  // namespace

ScaledShape ScaledShape::Box(Vector3 halfSize) {
    ScaledShape shape;
    if (!IsPositive(halfSize.x) || !IsPositive(halfSize.y) || !IsPositive(halfSize.z)) return shape;
    shape.kind = Kind::Box;
    shape.halfSize = halfSize;
    shape.bullet = std::make_unique<btBoxShape>(ToBullet(halfSize));
    return shape;
}

ScaledShape ScaledShape::Sphere(float radius) {
    // Height 0 leaves no straight part, so Capsule makes a sphere and the axis does not matter.
    return Capsule(radius, 0, 1);
}

ScaledShape ScaledShape::Capsule(float radius, float height, int axis) {
    ScaledShape shape;
    if (!IsPositive(radius) || !std::isfinite(height)) return shape;
    // Height includes both caps, while Bullet wants the part between their centres. Radius 0.5 and
    // height 2 give length 1 and a half size of 1 along the axis; a height below the diameter
    // gives a sphere.
    const float length = std::max(0.0F, height - 2 * radius);
    shape.kind = Kind::Round;
    shape.radius = radius;
    shape.axis = axis;
    shape.halfSize = Vector3::One * radius;
    shape.halfSize[axis] += length / 2;
    if (length == 0) {
        shape.bullet = std::make_unique<btSphereShape>(radius);
    } else if (axis == 0) {
        shape.bullet = std::make_unique<btCapsuleShapeX>(radius, length);
    } else if (axis == 1) {
        shape.bullet = std::make_unique<btCapsuleShape>(radius, length);
    } else {
        shape.bullet = std::make_unique<btCapsuleShapeZ>(radius, length);
    }
    return shape;
}

ScaledShape ScaledShape::Triangles(std::vector<Vector3> corners, bool convex) {
    ScaledShape shape;
    if (corners.size() < 3 || !std::ranges::all_of(corners, [](Vector3 corner) { return IsFinite(corner); }))
        return shape;
    shape.kind = Kind::Triangles;
    // Measured from the origin, not from the middle of the corners: x from 1 to 3 gives 3.
    for (const Vector3 corner : corners) shape.halfSize = Vector3::Max(shape.halfSize, corner.Abs());
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off the bounds until all points are in; recalcLocalAabb works them out
        // after the margin, which they include.
        for (const Vector3 corner : corners) hull->addPoint(ToBullet(corner), false);
        hull->optimizeConvexHull();
        // Small hulls get a thinner margin: a half size of length 0.5 gives 0.005, and from length
        // 4 upwards the cap of 0.04 applies.
        hull->setMargin(std::min(MaxMargin, shape.halfSize.Length() / 100));
        hull->recalcLocalAabb();
        shape.bullet = std::move(hull);
    } else {
        shape.mesh = std::make_unique<btTriangleMesh>();
        // Corners left over after the last full triple are ignored, so 7 corners make 2 triangles.
        for (std::size_t first = 0; first + 2 < corners.size(); first += 3) {
            shape.mesh->addTriangle(ToBullet(corners[first]), ToBullet(corners[first + 1]),
                                    ToBullet(corners[first + 2]));
        }
        // Bullet keeps only a pointer to the mesh, so the mesh must live as long as this shape.
        shape.bullet = std::make_unique<btBvhTriangleMeshShape>(shape.mesh.get(), true);
    }
    shape.corners = std::move(corners);
    return shape;
}

std::optional<ShapeHit> ScaledShape::Raycast(const btVector3& origin, const btVector3& direction,
                                             btScalar maxDistance) const {
    std::optional<ShapeHit> hit;
    switch (kind) {
        case Kind::None: break;
        case Kind::Box: hit = RaycastBox(*this, origin, direction); break;
        case Kind::Round: hit = RaycastRound(*this, origin, direction); break;
        case Kind::Triangles: hit = RaycastTriangles(*this, origin, direction); break;
    }
    // A hit at exactly the maximum distance still counts.
    return hit && hit->distance <= maxDistance ? hit : std::nullopt;
}

}  // namespace karvex::simulation
