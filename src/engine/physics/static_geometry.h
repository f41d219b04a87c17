#pragma once

#include <array>
#include <vector>

#include "base/signal.h"
#include "engine/math/geometry.h"

namespace karvex {

/// The surfaces of the solid colliders that belong to no body, in world space: what people walk on and around.
struct StaticGeometry {
    /// An upright box.
    struct Block {
        std::array<Vector3, 4> footprint;
        float bottom = 0;
        float top = 0;
    };

    /// Three corners each, wound so that `Cross(b - a, c - a)` points outward.
    std::vector<Vector3> triangles;
    std::vector<Block> blocks;

    static StaticGeometry Within(const Bounds& area);
    /// Raised with the bounds of each static collider that appears or disappears.
    static Signal<const Bounds&>& Changed();
    /// Raises what `Changed` still owes.
    static void Refresh();
};

}  // namespace karvex
