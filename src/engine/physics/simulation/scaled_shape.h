#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vector.h"

namespace karvex::simulation {

struct ShapeHit {
    btScalar distance;
    btVector3 normal;
};

/// A collider's form at its world size, centred on the origin.
struct ScaledShape {
    enum class Kind { None, Box, Round, Triangles };

    // Each gives a shape of kind `None` for a size that is not positive.
    static ScaledShape Box(Vector3 halfSize);
    static ScaledShape Sphere(float radius);
    static ScaledShape Capsule(float radius, float height, int axis);
    static ScaledShape Triangles(std::vector<Vector3> corners, bool convex);

    /// Boxes and round shapes are solved exactly: the library's iterative cast is a centimetre out, enough to
    /// turn a graze at rifle range into a hit.
    std::optional<ShapeHit> Raycast(const btVector3& origin, const btVector3& direction, btScalar maxDistance) const;

    Kind kind = Kind::None;
    /// Of the box around it.
    Vector3 halfSize;
    /// A round shape is all that lies within `radius` of a stretch of one axis.
    float radius = 0;
    int axis = 1;
    std::vector<Vector3> corners;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> bullet;
};

}  // namespace karvex::simulation
