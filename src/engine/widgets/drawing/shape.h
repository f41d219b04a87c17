#pragma once

#include <optional>

#include "base/enum.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"

namespace karvex {

struct WidgetMesh;

/// Where a gradient runs to; `Out` is from the middle to the edge.
KARVEX_ENUM(GradientDirection, Down, Right, Diagonal, Out);

/// The form of a picture that needs no file. Lengths are canvas units.
struct FlatShape {
    float radius = 0;  ///< Of the corners.
    float cut = 0;     ///< Cuts the upper left and lower right corner off.
    float slant = 0;   ///< How far the top edge is shifted to the right of the bottom edge.
    bool circle = false;
    float ring = 0;      ///< Leaves only a band of this width.
    float softness = 0;  ///< Fades the edge over this distance.
};

/// The colours of a shape.
struct ShapePaint {
    Color color = Color::White;
    std::optional<Color> gradient;  ///< The colour at the far end.
    GradientDirection direction = GradientDirection::Down;
    Rect uv;  ///< Stretched over the area.
};

/// Adds a shape with smooth edges; `pixel` is the length of one screen pixel.
void AddShape(WidgetMesh& mesh, const Rect& area, const FlatShape& shape, const ShapePaint& paint, float pixel);

}  // namespace karvex
