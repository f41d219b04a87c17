#pragma once

#include "engine/math/vector.h"

namespace karvex {

/// A rotation. Angles are in degrees; `a * b` applies `b` first.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static const Quaternion Identity;

    /// Turns about Z, then X, then Y. A positive X angle looks down, a positive Y angle to the right.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles);
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Points Z along `forward`. A zero `forward` gives the identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    /// Each in 0..360.
    Vector3 EulerAngles() const;
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);
    /// Normalised linear interpolation, the short way round.
    static Quaternion Lerp(Quaternion from, Quaternion to, float t);
    static Quaternion Slerp(Quaternion from, Quaternion to, float t);
    static Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    Quaternion operator*(Quaternion other) const;
    Vector3 operator*(Vector3 vector) const;
    Quaternion& operator*=(Quaternion other) { return *this = *this * other; }
    constexpr bool operator==(const Quaternion&) const = default;
};

inline constexpr Quaternion Quaternion::Identity{0, 0, 0, 1};

/// In content: Euler angles [x, y, z], or the components [x, y, z, w].
KARVEX_FIELD_TYPE(Quaternion);

}  // namespace karvex
