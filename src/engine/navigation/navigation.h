#pragma once

#include <optional>
#include <vector>

#include "engine/math/vector.h"

namespace karvex {

/// A way across the walkable ground. Corner 0 is the start.
struct NavPath {
    enum class Status {
        Complete,
        /// The goal cannot be reached; the path ends as near to it as one can get.
        Partial,
        Invalid,
    };

    std::vector<Vector3> corners;
    Status status = Status::Invalid;
};

/// Finds paths for people over the loaded scenes' static colliders. Nothing is baked: the mesh grows where it is asked.
class Navigation {
public:
    /// False, with an empty and invalid path, when either end is off the walkable ground.
    static bool CalculatePath(Vector3 from, Vector3 to, NavPath& path);
    /// The walkable point nearest to `point`, if one lies within `radius`.
    static std::optional<Vector3> NearestPoint(Vector3 point, float radius);
};

}  // namespace karvex
