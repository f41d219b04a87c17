/*
 * Measures, projects, interpolates and steps vectors. Several Vector2 methods convert to Vector3
 * and back, so both share the same limits and edge cases. A vector no longer than ShortestLength
 * has no usable direction: Normalized gives zero, and the turning methods switch to straight
 * movement for shorter ones. SmoothDamp keeps its state in the caller's velocity, which has to be
 * handed back unchanged on the next step.
 */
#include "engine/math/vector.h"

#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"

#include <algorithm>
#include <cmath>

namespace karvex {
namespace {

constexpr float ShortestLength = 1e-5F;

/// Turns `from`'s direction towards `to`'s and gives it a new length.
Vector3 Turn(Vector3 from, Vector3 to, float degrees, float length) {
    const Vector3 direction = from.Normalized();
    Vector3 axis = Vector3::Cross(direction, to.Normalized()).Normalized();
    // Parallel and opposite directions have no cross product. Any perpendicular axis will do: a
    // turn of 0 ignores it, and a half turn reaches the opposite direction about each of them.
    if (axis == Vector3::Zero) {
        axis = direction.Perpendicular();
    }
    return Quaternion::AngleAxis(degrees, axis) * direction * length;
}

}  // namespace

float Vector2::Length() const {
    return std::sqrt(x * x + y * y);
}
Vector2 Vector2::Normalized() const {
    return Vector3::From(*this).Normalized().XY();
}
Vector2 Vector2::ClampedLength(float maxLength) const {
    return Vector3::From(*this).ClampedLength(maxLength).XY();
}
float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).Length();
}
float Vector2::Angle(Vector2 from, Vector2 to) {
    return Vector3::Angle(Vector3::From(from), Vector3::From(to));
}
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // Positive is counterclockwise: (1, 0) to (0, 1) gives 90. Opposite vectors give 180, as Sign
    // treats 0 as positive.
    return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}
Vector2 Vector2::Min(Vector2 a, Vector2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}
Vector2 Vector2::Max(Vector2 a, Vector2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}
Vector2 Vector2::Lerp(Vector2 from, Vector2 to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
Vector2 Vector2::LerpUnclamped(Vector2 from, Vector2 to, float t) {
    return from + (to - from) * t;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return Vector3::MoveTowards(Vector3::From(current), Vector3::From(target), maxDistance).XY();
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    Vector3 speed = Vector3::From(velocity);
    const Vector3 next =
        Vector3::SmoothDamp(Vector3::From(current), Vector3::From(target), speed, smoothTime, maxSpeed, deltaTime);
    velocity = speed.XY();
    return next.XY();
}

float Vector3::Length() const {
    return std::sqrt(x * x + y * y + z * z);
}

Vector3 Vector3::Normalized() const {
    const float length = Length();
    return length > ShortestLength ? *this / length : Zero;
}

Vector3 Vector3::ClampedLength(float maxLength) const {
    // An infinite maximum leaves the vector as it is, so SmoothDamp can run without a speed limit.
    return LengthSquared() > maxLength * maxLength ? *this / Length() * maxLength : *this;
}

Vector3 Vector3::Abs() const {
    return {std::abs(x), std::abs(y), std::abs(z)};
}

Vector3 Vector3::Perpendicular() const {
    const Vector3 direction = Normalized();
    // Up is swapped for Right once the direction is within about 26 degrees of vertical. Otherwise
    // the projection could shrink to nothing and leave no perpendicular.
    return direction == Zero ? Up : ProjectOnPlane(std::abs(direction.y) < 0.9F ? Up : Right, direction).Normalized();
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).Length();
}
bool Vector3::Approximately(Vector3 a, Vector3 b) {
    return (a - b).LengthSquared() < ShortestLength * ShortestLength;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float sine = Cross(from, to).Length();
    const float cosine = Dot(from, to);
    // Both parts grow with the two lengths, so the inputs need no normalizing. Unlike acos of the
    // dot product, atan2 stays accurate near 0 and 180 degrees.
    return sine == 0 && cosine == 0 ? 0 : std::atan2(sine, cosine) * RadiansToDegrees;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The axis only picks the sign; the angle is not measured in the plane around it.
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}
Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onto) {
    const float lengthSquared = onto.LengthSquared();
    // Dividing by the squared length allows an `onto` of any length: (3, 4, 0) onto (2, 0, 0) is 6
    // / 4 times it, (3, 0, 0). A zero `onto` gives zero, so ProjectOnPlane with a zero normal
    // returns its vector unchanged.
    return lengthSquared > 0 ? onto * (Dot(vector, onto) / lengthSquared) : Zero;
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 normal) {
    return vector - Project(vector, normal);
}
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    // Needs a normal of length 1: (1, -1, 0) against (0, 1, 0) gives (1, 1, 0).
    return direction - normal * (2 * Dot(direction, normal));
}
Vector3 Vector3::Lerp(Vector3 from, Vector3 to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
Vector3 Vector3::LerpUnclamped(Vector3 from, Vector3 to, float t) {
    return from + (to - from) * t;
}

Vector3 Vector3::Slerp(Vector3 from, Vector3 to, float t) {
    if (from.Length() < ShortestLength || to.Length() < ShortestLength) {
        return Lerp(from, to, t);
    }
    // Direction and length change separately: halfway from (1, 0, 0) to (0, 3, 0) lies at 45
    // degrees with length 2.
    return Turn(from, to, Angle(from, to) * Clamp01(t), karvex::Lerp(from.Length(), to.Length(), t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const float distance = Distance(current, target);
    // The test for 0 guards the division when `maxDistance` is negative, which otherwise moves
    // away from the target.
    return distance <= maxDistance || distance == 0 ? target : current + (target - current) / distance * maxDistance;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxDegrees, float maxLengthChange) {
    if (current.Length() < ShortestLength || target.Length() < ShortestLength) {
        return MoveTowards(current, target, maxLengthChange);
    }
    const float length = karvex::MoveTowards(current.Length(), target.Length(), maxLengthChange);
    // Limiting the turn to the angle that is left keeps it from passing the target.
    return Turn(current, target, std::min(Angle(current, target), maxDegrees), length);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    // Without elapsed time the velocity stays as it was, so a paused frame does not disturb the
    // motion.
    if (deltaTime <= 0) {
        return current;
    }
    // Keeps the division below finite for a smooth time of zero.
    smoothTime = std::max(smoothTime, 1e-4F);
    const float stiffness = 2 / smoothTime;
    const float decay = std::exp(-stiffness * deltaTime);
    // Cutting the offset limits the pull of a distant target: spring and damping then balance at a
    // speed of `maxSpeed`.
    const Vector3 offset = (current - target).ClampedLength(maxSpeed * smoothTime);
    const Vector3 drift = (velocity + offset * stiffness) * deltaTime;
    // `current - offset` is the target, or a nearer goal when the offset was cut. The rest is the
    // exact solution of the damped spring rather than an estimate, so large time steps stay
    // stable.
    const Vector3 next = current - offset + (offset + drift) * decay;
    // The result lies beyond the target as seen from the start, which a high incoming velocity can
    // cause. Stopping there with zero velocity prevents a swing back.
    if (Dot(target - current, next - target) > 0) {
        velocity = Zero;
        return target;
    }
    // The derivative of the same solution, so the next step continues at the matching speed.
    velocity = (velocity - drift * stiffness) * decay;
    return next;
}

Vector4 Vector4::Lerp(Vector4 from, Vector4 to, float t) {
    return from + (to - from) * Clamp01(t);
}

}  // namespace karvex
