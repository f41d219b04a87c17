#include "engine/math/geometry.h"

#include "engine/math/matrix.h"
#include "engine/math/scalar.h"

#include <algorithm>
#include <cmath>

namespace karvex {

bool Rect::Contains(Vector2 point) const {
    return point.x >= x && point.x < Right() && point.y >= y && point.y < Top();
}
bool Rect::Overlaps(const Rect& other) const {
    return other.Right() > x && other.x < Right() && other.Top() > y && other.y < Top();
}

Rect Rect::Intersection(const Rect& other) const {
    const Vector2 min = Vector2::Max(Min(), other.Min());
    return FromMinMax(min, Vector2::Max(min, Vector2::Min(Max(), other.Max())));
}

Rect Rect::Union(const Rect& other) const {
    return FromMinMax(Vector2::Min(Min(), other.Min()), Vector2::Max(Max(), other.Max()));
}

void Bounds::Encapsulate(Vector3 point) {
    *this = FromMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}
void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}
bool Bounds::Contains(Vector3 point) const {
    return Intersects({point, Vector3::Zero});
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 gap = (center - other.center).Abs() - extents - other.extents;
    return gap.x <= 0 && gap.y <= 0 && gap.z <= 0;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    return Vector3::Max(Min(), Vector3::Min(Max(), point));
}

std::optional<float> Bounds::Raycast(const Ray& ray) const {
    float enter = 0;
    float leave = Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float offset = center[axis] - ray.origin[axis];
        if (ray.direction[axis] == 0) {
            if (std::abs(offset) > extents[axis]) {
                return std::nullopt;
            }
            continue;
        }
        const float middle = offset / ray.direction[axis];
        const float reach = extents[axis] / std::abs(ray.direction[axis]);
        enter = std::max(enter, middle - reach);
        leave = std::min(leave, middle + reach);
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    const auto reach = [&](const float* row) {
        return std::abs(row[0]) * extents.x + std::abs(row[4]) * extents.y + std::abs(row[8]) * extents.z;
    };
    return {matrix.TransformPoint(center), {reach(matrix.values), reach(matrix.values + 1), reach(matrix.values + 2)}};
}

Plane Plane::FromPoint(Vector3 normal, Vector3 point) {
    normal = normal.Normalized();
    return {normal, -Vector3::Dot(normal, point)};
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float approach = Vector3::Dot(ray.direction, normal);
    if (std::abs(approach) < 1e-7F) {
        return std::nullopt;
    }
    const float along = -DistanceTo(ray.origin) / approach;
    return along >= 0 ? std::optional(along) : std::nullopt;
}

Frustum Frustum::FromMatrix(const Matrix4& worldToClip) {
    Frustum frustum;
    for (int side = 0; side < 6; ++side) {
        const Vector4 plane = worldToClip.Row(3) + worldToClip.Row(side / 2) * (side % 2 == 0 ? 1.0F : -1.0F);
        const float length = std::max(plane.XYZ().Length(), 1e-20F);
        frustum.planes[side] = {plane.XYZ() / length, plane.w / length};
    }
    return frustum;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    for (const Plane& plane : planes) {
        if (plane.DistanceTo(bounds.center) + Vector3::Dot(plane.normal.Abs(), bounds.extents) < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace karvex
