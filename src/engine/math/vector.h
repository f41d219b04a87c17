/*
 * Plain float vectors of two, three and four components, passed by value. Arithmetic is inline and
 * `constexpr`, while lengths, angles and interpolation are ordinary functions that are only
 * declared. Compound operators call the plain ones, so a change to `+` also changes `+=`. The
 * components are adjacent floats in declaration order, which both brace initialisation and callers
 * that pass `&vector.x` as a float array depend on.
 */
#pragma once

#include "base/field_type.h"

namespace karvex {

/// A point or direction on a plane: X right, Y up.
struct Vector2 {
    // `{a, b}` fills the fields in this order, and the operators below build their results that
    // way.
    float x = 0;
    float y = 0;

    // Only declared here, because the struct is still incomplete at this point and cannot hold a
    // `constexpr` value of itself. The values follow the struct.
    static const Vector2 Zero, One, Up, Down, Left, Right;

    float Length() const;
    // Saves the square root when lengths are merely compared: (3, 4) gives 25 where the length is
    // 5. The limit it is compared with must be squared too.
    constexpr float LengthSquared() const { return x * x + y * y; }
    /// Of length 1, or zero when too short to have a direction.
    Vector2 Normalized() const;
    Vector2 ClampedLength(float maxLength) const;

    // The product of both lengths and the cosine between them: zero at a right angle, negative
    // when the two point apart.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Component by component: (2, 3) and (4, 5) give (8, 15).
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(Vector2 a, Vector2 b);
    static float Angle(Vector2 from, Vector2 to);
    /// Positive anticlockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    static Vector2 Min(Vector2 a, Vector2 b);
    static Vector2 Max(Vector2 a, Vector2 b);
    static Vector2 Lerp(Vector2 from, Vector2 to, float t);
    static Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);

    // There is no range check: 0 is x and any other index is y.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(Vector2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vector2 operator-(Vector2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vector2 operator*(float factor) const { return {x * factor, y * factor}; }
    // The divisor must not be zero: at run time the components would become infinite or NaN.
    constexpr Vector2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    // Lets the number stand on the left, as in `2 * v`.
    friend constexpr Vector2 operator*(float factor, Vector2 vector) { return vector * factor; }
    constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
    constexpr Vector2& operator-=(Vector2 other) { return *this = *this - other; }
    constexpr Vector2& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector2& operator/=(float divisor) { return *this = *this / divisor; }
    // Compares exactly, so two results that differ by rounding are unequal, and a vector holding
    // NaN does not equal even itself.
    constexpr bool operator==(const Vector2&) const = default;
};

// `inline` lets many source files include these definitions and still share one object.
inline constexpr Vector2 Vector2::Zero{0, 0};
inline constexpr Vector2 Vector2::One{1, 1};
inline constexpr Vector2 Vector2::Up{0, 1};
inline constexpr Vector2 Vector2::Down{0, -1};
inline constexpr Vector2 Vector2::Left{-1, 0};
inline constexpr Vector2 Vector2::Right{1, 0};

/// A point or direction in left-handed space: X right, Y up, Z forward. Angles are in degrees.
struct Vector3 {
    // Navigation hands `&point.x` to Detour as three floats, so these must stay adjacent and in
    // this order.
    float x = 0;
    float y = 0;
    float z = 0;

    static const Vector3 Zero, One, Up, Down, Left, Right, Forward, Back;

    // Lays the plane vector into X and Y. It does not undo `XZ()`, whose second component came
    // from z.
    static constexpr Vector3 From(Vector2 xy, float z = 0) { return {xy.x, xy.y, z}; }
    constexpr Vector2 XY() const { return {x, y}; }
    // Seen from above: z becomes the y of the result, so (1, 2, 3) gives (1, 3).
    constexpr Vector2 XZ() const { return {x, z}; }
    // This and the next two return a changed copy and leave the vector itself alone. `WithY(0)`
    // flattens a motion onto the ground plane.
    constexpr Vector3 WithX(float value) const { return {value, y, z}; }
    constexpr Vector3 WithY(float value) const { return {x, value, z}; }
    constexpr Vector3 WithZ(float value) const { return {x, y, value}; }

    float Length() const;
    // Compare it with a squared limit: a test against 1e-10 asks whether the length exceeds 1e-5.
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    /// Of length 1, or zero when too short to have a direction.
    Vector3 Normalized() const;
    Vector3 ClampedLength(float maxLength) const;
    Vector3 Abs() const;
    /// Some unit vector at a right angle to this one.
    Vector3 Perpendicular() const;

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // At right angles to both inputs, and zero when they are parallel. Right and Up give (0, 0,
    // 1), which is Forward; swapping the inputs flips the sign.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Component by component, as when a collider's size is multiplied by its object's scale.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b);
    /// Closer than a hundredth of a millimetre. `==` is exact.
    static bool Approximately(Vector3 a, Vector3 b);
    static float Angle(Vector3 from, Vector3 to);
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 Min(Vector3 a, Vector3 b);
    static Vector3 Max(Vector3 a, Vector3 b);
    static Vector3 Project(Vector3 vector, Vector3 onto);
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 normal);
    static Vector3 Reflect(Vector3 direction, Vector3 normal);
    static Vector3 Lerp(Vector3 from, Vector3 to, float t);
    static Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t);
    /// Turns the direction evenly while interpolating the length.
    static Vector3 Slerp(Vector3 from, Vector3 to, float t);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxDegrees, float maxLengthChange);
    /// One step of a critically damped spring that never overshoots. `velocity` carries its state between steps.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);

    // 0 is x, 1 is y and any other index is z, without a range check. Callers that step through
    // the axes wrap the index with `% 3` themselves.
    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(Vector3 other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr Vector3 operator-(Vector3 other) const { return {x - other.x, y - other.y, z - other.z}; }
    constexpr Vector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    // As with `Vector2`, a zero divisor is the caller's to rule out.
    constexpr Vector3 operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    friend constexpr Vector3 operator*(float factor, Vector3 vector) { return vector * factor; }
    constexpr Vector3& operator+=(Vector3 other) { return *this = *this + other; }
    constexpr Vector3& operator-=(Vector3 other) { return *this = *this - other; }
    constexpr Vector3& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector3& operator/=(float divisor) { return *this = *this / divisor; }
    // Exact in all three components. Use `Approximately` for positions that were computed in
    // different ways.
    constexpr bool operator==(const Vector3&) const = default;
};

inline constexpr Vector3 Vector3::Zero{0, 0, 0};
inline constexpr Vector3 Vector3::One{1, 1, 1};
inline constexpr Vector3 Vector3::Up{0, 1, 0};
inline constexpr Vector3 Vector3::Down{0, -1, 0};
inline constexpr Vector3 Vector3::Left{-1, 0, 0};
inline constexpr Vector3 Vector3::Right{1, 0, 0};
inline constexpr Vector3 Vector3::Forward{0, 0, 1};
inline constexpr Vector3 Vector3::Back{0, 0, -1};

/// Four numbers: a homogeneous point, a plane, a shader value or the sides of a border.
struct Vector4 {
    // The order matters to `{...}`, to `From` and to the index operators: w comes last.
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static const Vector4 Zero, One;

    // In homogeneous coordinates a w of 0 marks a direction, which a translation leaves alone.
    // Pass 1 for a point.
    static constexpr Vector4 From(Vector3 xyz, float w = 0) { return {xyz.x, xyz.y, xyz.z, w}; }
    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    // For a plane with a unit normal in xyz and a point with w = 1 this is the signed distance.
    // Plane (0, 1, 0, -3) and point (5, 4, 0, 1) give 4 - 3 = 1.
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Vector4 Lerp(Vector4 from, Vector4 to, float t);

    // 0, 1 and 2 are x, y and z; any other index is w.
    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator+(Vector4 other) const { return {x + other.x, y + other.y, z + other.z, w + other.w}; }
    constexpr Vector4 operator-(Vector4 other) const { return {x - other.x, y - other.y, z - other.z, w - other.w}; }
    constexpr Vector4 operator*(float factor) const { return {x * factor, y * factor, z * factor, w * factor}; }
    constexpr Vector4 operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor, w / divisor}; }
    friend constexpr Vector4 operator*(float factor, Vector4 vector) { return vector * factor; }
    constexpr Vector4& operator+=(Vector4 other) { return *this = *this + other; }
    constexpr Vector4& operator-=(Vector4 other) { return *this = *this - other; }
    constexpr Vector4& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector4& operator/=(float divisor) { return *this = *this / divisor; }
    constexpr bool operator==(const Vector4&) const = default;
};

inline constexpr Vector4 Vector4::Zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::One{1, 1, 1, 1};

/// In content: [x, y, z], or one number for all components.
KARVEX_FIELD_TYPE(Vector2);
KARVEX_FIELD_TYPE(Vector3);
KARVEX_FIELD_TYPE(Vector4);

}  // namespace karvex
