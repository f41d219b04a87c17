/*
 * Creates, combines and interpolates rotations as quaternions. The products do not normalize, so
 * they count on factors of length 1, while Blend restores that length after mixing. A quaternion
 * and its negative are the same rotation, so the interpolations flip one end by the sign of the
 * dot product and Angle ignores the sign of w. EulerAngles goes through Matrix4 to read the turned
 * axes.
 */
#include "engine/math/quaternion.h"

#include "engine/math/matrix.h"
#include "engine/math/scalar.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace karvex {
namespace {

// Because the sum is normalized, only the ratio of the weights matters. That lets SlerpUnclamped
// leave out the usual division by the sine of the whole angle.
Quaternion Blend(Quaternion a, float weightA, Quaternion b, float weightB) {
    return Quaternion{a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                      a.w * weightA + b.w * weightB}
        .Normalized();
}

/// Radians to 0..360 degrees, without turning a rounding error below zero into a full turn.
float ToHeading(float radians) {
    const float degrees = radians * RadiansToDegrees;
    // Callers pass results of atan2, at most half a turn from zero, so adding 360 once is enough:
    // -90 becomes 270.
    return std::abs(degrees) < 1e-4F ? 0 : degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::Up) * AngleAxis(x, Vector3::Right) * AngleAxis(z, Vector3::Forward);
}

Quaternion Quaternion::Euler(Vector3 angles) {
    return Euler(angles.x, angles.y, angles.z);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    axis = axis.Normalized();
    if (axis == Vector3::Zero) {
        return Identity;
    }
    // A quaternion holds half the angle: 90 degrees about Y gives y and w of about 0.707 each.
    const float half = degrees * DegreesToRadians / 2;
    axis *= std::sin(half);
    return {axis.x, axis.y, axis.z, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    forward = forward.Normalized();
    if (forward == Vector3::Zero) {
        return Identity;
    }
    const Vector3 right = Vector3::Cross(up, forward).Normalized();
    // `up` is zero or parallel to `forward`, so it cannot fix the roll; the shortest turn from Z
    // serves instead.
    if (right == Vector3::Zero) {
        return FromToRotation(Vector3::Forward, forward);
    }
    // `forward` is kept exactly and `up` is only a hint, bent here until the three axes are
    // perpendicular. glm takes them as columns.
    up = Vector3::Cross(forward, right);
    const glm::quat result =
        glm::quat_cast(glm::mat3(right.x, right.y, right.z, up.x, up.y, up.z, forward.x, forward.y, forward.z));
    return {result.x, result.y, result.z, result.w};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    from = from.Normalized();
    to = to.Normalized();
    const Vector3 axis = Vector3::Cross(from, to);
    const float cosine = Vector3::Dot(from, to);
    // For opposite directions both the cross product and 1 + cosine vanish, so a half turn about
    // some perpendicular axis is used.
    if (cosine < -0.999999F) {
        return AngleAxis(180, from.Perpendicular());
    }
    // Adding 1 to the cosine halves the angle once normalized: a right angle gives parts 1 and 1,
    // then 0.707 each. A zero input ends as the identity.
    return Quaternion{axis.x, axis.y, axis.z, 1 + cosine}.Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    const Matrix4 axes = Matrix4::Rotation(Normalized());
    // The horizontal length of the turned Z axis is never negative, so pitch stays within 90
    // degrees of level. Euler(120, 0, 0) therefore reads back as (60, 180, 180), the same
    // rotation.
    const float level = std::hypot(axes(0, 2), axes(2, 2));
    const float pitch = ToHeading(std::atan2(-axes(1, 2), level));
    if (level < 1e-4F) {  // straight up or down: yaw and roll are the same turn
        // With roll set to 0 the turned X axis is (cos yaw, 0, -sin yaw), which still shows the
        // yaw when Z has no horizontal part.
        return {pitch, ToHeading(std::atan2(-axes(2, 0), axes(0, 0))), 0};
    }
    return {pitch, ToHeading(std::atan2(axes(0, 2), axes(2, 2))), ToHeading(std::atan2(axes(1, 0), axes(1, 1)))};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Vector3 imaginary{x, y, z};
    const float sine = imaginary.Length();
    // A negative w gives an angle above 180, so the range is 0..360.
    degrees = 2 * std::atan2(sine, w) * RadiansToDegrees;
    axis = sine > 0 ? imaginary / sine : Vector3::Right;
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    return length > 1e-10F ? Quaternion{x / length, y / length, z / length, w / length} : Identity;
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const Quaternion between = a.Inverse() * b;
    const float sine = Vector3{between.x, between.y, between.z}.Length();
    return sine < 1e-6F ? 0 : 2 * std::atan2(sine, std::abs(between.w)) * RadiansToDegrees;
}

Quaternion Quaternion::Lerp(Quaternion from, Quaternion to, float t) {
    t = Clamp01(t);
    return Blend(from, 1 - t, to, t * Sign(Dot(from, to)));
}

Quaternion Quaternion::Slerp(Quaternion from, Quaternion to, float t) {
    return SlerpUnclamped(from, to, Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion from, Quaternion to, float t) {
    const float cosine = Dot(from, to);
    // Close to parallel, both sine weights approach zero, and at zero Blend would fall back to the
    // identity. Plain weights differ little over so small an angle and also keep a cosine just
    // above 1 away from acos.
    if (std::abs(cosine) > 0.9995F) {
        return Blend(from, 1 - t, to, t * Sign(cosine));
    }
    const float angle = std::acos(std::abs(cosine));
    return Blend(from, std::sin((1 - t) * angle), to, std::sin(t * angle) * Sign(cosine));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // With 90 degrees to go and a maximum of 30, t is 1/3. A negative maximum turns away from
    // `to`.
    return angle <= maxDegrees || angle == 0 ? to : SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Quaternion::operator*(Quaternion other) const {
    return {
        w * other.x + x * other.w + y * other.z - z * other.y, w * other.y + y * other.w + z * other.x - x * other.z,
        w * other.z + z * other.w + x * other.y - y * other.x, w * other.w - x * other.x - y * other.y - z * other.z};
}

// Computes v + w * c + cross(q, c), where q is (x, y, z) and c is 2 * cross(q, v).
Vector3 Quaternion::operator*(Vector3 vector) const {
    const float crossX = 2 * (y * vector.z - z * vector.y);
    const float crossY = 2 * (z * vector.x - x * vector.z);
    const float crossZ = 2 * (x * vector.y - y * vector.x);
    return {vector.x + w * crossX + (y * crossZ - z * crossY), vector.y + w * crossY + (z * crossX - x * crossZ),
            vector.z + w * crossZ + (x * crossY - y * crossX)};
}

}  // namespace karvex
