#pragma once

#include <span>
#include <vector>

#include "engine/math/vector.h"

namespace karvex {
class Mesh;
}

namespace karvex::world::SplineUtils {

/// Dense points on a smooth curve through the control points: `step` apart in the curve's parameter, or in distance
/// when `uniform`. Two control points come back as they are, and fewer give none.
std::vector<Vector3> GenerateSplinePoints(std::span<const Vector3> controlPoints, float step, bool uniform);

/// The same, also between just two control points, and without the last control point at its end.
std::vector<Vector3> SampleCurve(std::span<const Vector3> controlPoints, float step, bool uniform);

/// Rebuilds the mesh as a flat ribbon along the points.
void GenerateGeometry(std::span<const Vector3> points, Mesh& mesh, Vector3 normalDirection, float width);

}  // namespace karvex::world::SplineUtils
