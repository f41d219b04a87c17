/*
 * Builds and cuts indexed triangle lists for widgets. Shapes come in as convex corner lists and
 * become triangle fans whose indices count on from the vertices already present. Cutting flattens
 * the mesh into loose triangles, empties it and adds back what remains of them through the same
 * fan code; a sweep is made of such straight cuts.
 */
#include "engine/widgets/drawing/widget_mesh.h"

#include <array>
#include <cmath>

#include "engine/math/scalar.h"

namespace karvex {
namespace {

/// The normal that points clockwise from a clock hand at that angle.
Vector2 ClockwiseOf(float degrees) {
    return {std::cos(degrees * DegreesToRadians), -std::sin(degrees * DegreesToRadians)};
}

}  // namespace

WidgetVertex WidgetVertex::Lerp(const WidgetVertex& from, const WidgetVertex& to, float t) {
    return {.position = Vector2::Lerp(from.position, to.position, t),
            .uv = Vector2::Lerp(from.uv, to.uv, t),
            .color = Color32::From(Color::Lerp(from.color.ToColor(), to.color.ToColor(), t)),
            .coverage = karvex::Lerp(from.coverage, to.coverage, t)};
}

void WidgetMesh::Clear() {
    vertices.clear();
    indices.clear();
}

void WidgetMesh::AddQuad(const Rect& area, const Rect& uv, Color color) {
    const Color32 bytes = Color32::From(color);
    const auto corner = [&](Vector2 at) { return WidgetVertex{area.PointAt(at), uv.PointAt(at), bytes}; };
    AddPolygon(std::array{corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})});
}

void WidgetMesh::AddPolygon(std::span<const WidgetVertex> corners) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    // Fans out from the first corner: four corners after 8 existing vertices give triangles 8, 9,
    // 10 and 8, 10, 11.
    for (std::uint32_t i = 2; i < corners.size(); ++i) {
        indices.insert(indices.end(), {first, first + i - 1, first + i});
    }
}

void WidgetMesh::Append(const WidgetMesh& other) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (const std::uint32_t index : other.indices) indices.push_back(first + index);
}

std::vector<WidgetVertex> WidgetMesh::TriangleStream() const {
    std::vector<WidgetVertex> stream;
    stream.reserve(indices.size());
    for (const std::uint32_t index : indices) stream.push_back(vertices[index]);
    return stream;
}

void WidgetMesh::AddTriangleStream(std::span<const WidgetVertex> stream) {
    // A remainder of one or two vertices is dropped.
    for (std::size_t i = 0; i + 3 <= stream.size(); i += 3) AddPolygon(stream.subspan(i, 3));
}

void WidgetMesh::Clip(Vector2 point, Vector2 normal) {
    const std::vector<WidgetVertex> stream = TriangleStream();
    Clear();
    for (std::size_t first = 0; first < stream.size(); first += 3) {
        // A straight cut leaves a triangle at most four corners: two kept ones and two crossings.
        std::array<WidgetVertex, 4> kept;
        std::size_t count = 0;
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const WidgetVertex& from = stream[first + corner];
            const WidgetVertex& to = stream[first + (corner + 1) % 3];
            const float fromSide = Vector2::Dot(from.position - point, normal);
            const float toSide = Vector2::Dot(to.position - point, normal);
            if (fromSide >= 0) kept[count++] = from;
            if ((fromSide >= 0) != (toSide >= 0)) {
                // One side is negative and the other is not, so the divisor cannot be zero. Sides
                // of 3 and -1 put the crossing 3/4 along the edge.
                kept[count++] = WidgetVertex::Lerp(from, to, fromSide / (fromSide - toSide));
            }
        }
        AddPolygon(std::span(kept).first(count));
    }
}

void WidgetMesh::ClipToSweep(Vector2 center, float startDegrees, float sweepDegrees) {
    if (sweepDegrees > 180) {
        // Beyond half a turn two half-planes cannot bound the sweep, so 270 from 0 becomes 0 to
        // 180 plus 180 to 270. The copy must be taken before this mesh is cut.
        WidgetMesh rest = *this;
        rest.ClipToSweep(center, startDegrees + 180, sweepDegrees - 180);
        Clip(center, ClockwiseOf(startDegrees));
        Append(rest);
        return;
    }
    Clip(center, ClockwiseOf(startDegrees));
    // The sweep is where both half-planes overlap: 0 to 90 degrees has the normals right and up,
    // which leave the upper right quarter.
    Clip(center, -ClockwiseOf(startDegrees + sweepDegrees));
}

}  // namespace karvex
