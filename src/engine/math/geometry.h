#pragma once

#include "engine/math/vector.h"

#include <optional>

namespace karvex {

struct Matrix4;

/// An upright rectangle, given by its lower left corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr float Left() const { return x; }
    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y; }
    constexpr float Top() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    /// (0, 0) is the lower left corner and (1, 1) the upper right one.
    constexpr Vector2 PointAt(Vector2 fraction) const { return {x + width * fraction.x, y + height * fraction.y}; }

    /// The left and bottom edges are inside, the right and top edges outside.
    bool Contains(Vector2 point) const;
    bool Overlaps(const Rect& other) const;
    /// Empty when they do not overlap.
    Rect Intersection(const Rect& other) const;
    Rect Union(const Rect& other) const;

    constexpr bool operator==(const Rect&) const = default;
};

/// A half line. The direction has length 1.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward;

    Ray() = default;
    Ray(Vector3 from, Vector3 towards) : origin(from), direction(towards.Normalized()) {}

    Vector3 PointAt(float distance) const { return origin + direction * distance; }
};

/// A box aligned with the axes.
struct Bounds {
    Vector3 center;
    /// Half the size.
    Vector3 extents;

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) / 2, (max - min) / 2}; }
    static Bounds FromSize(Vector3 center, Vector3 size) { return {center, size / 2}; }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2; }

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(Vector3 point) const;
    /// The distance at which the ray enters the box; 0 when it starts inside.
    std::optional<float> Raycast(const Ray& ray) const;
    /// The smallest aligned box around the transformed one.
    Bounds Transformed(const Matrix4& matrix) const;

    bool operator==(const Bounds&) const = default;
};

/// The points p with `Dot(normal, p) + distance == 0`.
struct Plane {
    Vector3 normal = Vector3::Up;
    float distance = 0;

    static Plane FromPoint(Vector3 normal, Vector3 point);

    /// Positive on the side that the normal points to.
    float DistanceTo(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    Vector3 ClosestPoint(Vector3 point) const { return point - normal * DistanceTo(point); }
    std::optional<float> Raycast(const Ray& ray) const;
};

/// The volume that a camera sees: six planes that face inwards.
struct Frustum {
    Plane planes[6];

    static Frustum FromMatrix(const Matrix4& worldToClip);

    /// May also answer yes for a box just outside a corner.
    bool Intersects(const Bounds& bounds) const;
};

/// In content: [x, y, width, height] and {"center": [x, y, z], "size": [x, y, z]}.
KARVEX_FIELD_TYPE(Rect);
KARVEX_FIELD_TYPE(Bounds);

}  // namespace karvex
