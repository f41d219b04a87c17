#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/geometry.h"

namespace karvex {

/// A corner of a widget's triangle, in the widget's own space.
struct WidgetVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
    float coverage = 1;  ///< Softens edges; kept apart from the colour so that recolouring leaves them smooth.

    static WidgetVertex Lerp(const WidgetVertex& from, const WidgetVertex& to, float t);
};

/// The triangles of one widget.
struct WidgetMesh {
    std::vector<WidgetVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear();
    /// Adds the lower left, upper left, upper right and lower right corner, in that order.
    void AddQuad(const Rect& area, const Rect& uv, Color color);
    /// Adds a convex polygon.
    void AddPolygon(std::span<const WidgetVertex> corners);
    void Append(const WidgetMesh& other);

    /// Three vertices for each triangle.
    std::vector<WidgetVertex> TriangleStream() const;
    void AddTriangleStream(std::span<const WidgetVertex> stream);

    /// Keeps what lies on the side of the line through `point` that `normal` points to.
    void Clip(Vector2 point, Vector2 normal);
    /// Keeps a clockwise sweep about `center`; `startDegrees` is measured clockwise from straight up.
    void ClipToSweep(Vector2 center, float startDegrees, float sweepDegrees);
};

}  // namespace karvex
