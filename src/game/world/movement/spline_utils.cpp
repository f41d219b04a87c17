#include "game/world/movement/spline_utils.h"

#include <algorithm>

#include "engine/render/mesh.h"

namespace karvex::world::SplineUtils {
namespace {

constexpr float DefaultStep = 0.01F;
/// However long a segment is, a step must still move its parameter on.
constexpr float MinParameterStep = 1e-5F;

struct HermiteSegment {
    Vector3 At(float t) const {
        const float t2 = t * t;
        const float t3 = t2 * t;
        return start * (2 * t3 - 3 * t2 + 1) + startTangent * (t3 - 2 * t2 + t) + end * (3 * t2 - 2 * t3) +
               endTangent * (t3 - t2);
    }

    float SpeedAt(float t) const {
        const float t2 = t * t;
        return ((start - end) * (6 * t2 - 6 * t) + startTangent * (3 * t2 - 4 * t + 1) + endTangent * (3 * t2 - 2 * t))
            .Length();
    }

    Vector3 start;
    Vector3 startTangent;
    Vector3 end;
    Vector3 endTangent;
};

/// At the two ends the neighbour that is missing counts as the point itself.
Vector3 Chord(std::span<const Vector3> points, std::size_t index) {
    return points[std::min(index + 1, points.size() - 1)] - points[index == 0 ? 0 : index - 1];
}

}  // namespace

std::vector<Vector3> GenerateSplinePoints(std::span<const Vector3> controlPoints, float step, bool uniform) {
    if (controlPoints.size() < 2) return {};
    if (controlPoints.size() == 2) return {controlPoints.begin(), controlPoints.end()};
    std::vector<Vector3> points = SampleCurve(controlPoints, step, uniform);
    points.push_back(controlPoints.back());
    return points;
}

std::vector<Vector3> SampleCurve(std::span<const Vector3> controlPoints, float step, bool uniform) {
    if (controlPoints.empty()) return {};
    if (step <= 0) step = DefaultStep;

    const std::size_t last = controlPoints.size() - 1;
    const auto tangent = [&](std::size_t index) {
        return Chord(controlPoints, index) / (index == 0 || index == last ? 1 : 2);
    };
    std::vector<Vector3> points;
    float t = 0;
    for (std::size_t index = 0; index < last; ++index, t -= 1) {
        const HermiteSegment segment{controlPoints[index], tangent(index), controlPoints[index + 1],
                                     tangent(index + 1)};
        while (t < 1) {
            points.push_back(segment.At(t));
            // Where the curve stands still, a step by distance would never end; and no step goes past the next point,
            // so that a segment shorter than a step still gets its sample rather than being passed over whole.
            t += std::max(MinParameterStep, uniform ? step / std::max(segment.SpeedAt(t), step) : step);
        }
    }
    return points;
}

// The engine's vertices carry no tangents, so the ribbon gets none. A single point makes no ribbon: it has no segment
// to take a side from.
void GenerateGeometry(std::span<const Vector3> points, Mesh& mesh, Vector3 normalDirection, float width) {
    mesh.Clear();
    const auto count = static_cast<std::uint32_t>(points.size() < 2 ? 0 : points.size());
    for (std::uint32_t index = 0; index < count; ++index) {
        const bool isLast = index + 1 == count;
        const Vector3 along = isLast ? points[index] - points[index - 1] : points[index + 1] - points[index];
        const Vector3 side = Vector3::Cross(along, normalDirection).Normalized() * width / 2;
        const float u = static_cast<float>(index) / static_cast<float>(count);
        mesh.vertices.push_back({.position = points[index] + side, .uv = {u, 0}});
        mesh.vertices.push_back({.position = points[index] - side, .uv = {u, 1}});
        if (isLast) break;
        for (const std::uint32_t corner : {0, 1, 3, 0, 3, 2}) mesh.indices.push_back(2 * index + corner);
    }
    mesh.RecalculateNormals();
    mesh.Apply();
}

}  // namespace karvex::world::SplineUtils
