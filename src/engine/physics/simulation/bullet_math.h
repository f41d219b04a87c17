/*
 * Converts positions and rotations between the engine's types and Bullet's, and tests them for
 * values that are not finite.
 */
#pragma once

#include <LinearMath/btTransform.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace karvex::simulation {

/// A place and a rotation, without scale.
struct Pose {
    Vector3 position;
    Quaternion rotation;

    bool operator==(const Pose&) const = default;
};

inline bool IsFinite(Vector3 vector) {
    // An infinity or NaN in one component carries into the sum, and opposite infinities add up to
    // NaN, so one test covers all three.
    return std::isfinite(vector.x + vector.y + vector.z);
}

inline bool IsFinite(const Pose& pose) {
    return IsFinite(pose.position) && std::isfinite(Quaternion::Dot(pose.rotation, pose.rotation));
}

inline btVector3 ToBullet(Vector3 vector) {
    return {vector.x, vector.y, vector.z};
}

inline btTransform ToBullet(const Pose& pose) {
    const Quaternion& rotation = pose.rotation;
    // Bullet divides by the quaternion's squared length, so it need not be normalised but must not
    // be zero.
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(pose.position));
}

inline Vector3 FromBullet(const btVector3& vector) {
    return {static_cast<float>(vector.x()), static_cast<float>(vector.y()), static_cast<float>(vector.z())};
}

inline Pose FromBullet(const btTransform& transform) {
    // Worked out from the transform's matrix, so a rotation sent through Bullet may return
    // slightly different or with all signs flipped.
    const btQuaternion rotation = transform.getRotation();
    return {FromBullet(transform.getOrigin()),
            {static_cast<float>(rotation.x()), static_cast<float>(rotation.y()), static_cast<float>(rotation.z()),
             static_cast<float>(rotation.w())}};
}

}  // namespace karvex::simulation
