#pragma once

#include "base/field_type.h"
#include "engine/math/geometry.h"

namespace karvex {

/// Distances from four edges. In content: `8`, `[horizontal, vertical]` or `[left, top, right, bottom]`.
struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    Vector2 Total() const { return {left + right, top + bottom}; }
    Rect Shrink(const Rect& area) const;
    bool operator==(const Insets&) const = default;
};

KARVEX_FIELD_TYPE(Insets);

/// A place in a rectangle, from (0, 0) at the lower left to (1, 1). In content: "left", "top-right", "center"...
struct Alignment {
    float x = 0.5F;
    float y = 0.5F;

    bool operator==(const Alignment&) const = default;
};

KARVEX_FIELD_TYPE(Alignment);

/// The part of its parent that a rectangle holds on to. In content: an alignment, "fill", "fill-top", "fill-left",
/// "fill-x"... or fractions `[left, bottom, right, top]`.
struct AnchorArea {
    Vector2 min;
    Vector2 max;
};

KARVEX_FIELD_TYPE(AnchorArea);

}  // namespace karvex
