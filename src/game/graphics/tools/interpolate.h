#pragma once

#include <span>
#include <vector>

#include "engine/math/vector.h"

namespace karvex::graphics::Interpolate {

/// The points of a Catmull-Rom curve through the nodes: the first node, then for every segment `slices` + 1 points
/// that end with the next node, so that node k is point k × (`slices` + 1). An open curve counts each end node as its
/// own missing neighbour; a closed one (`loop`) also runs from the last node back to the first. Nodes that are
/// transforms are read as their positions (or turned into their directions) by the caller.
std::vector<Vector3> NewCatmullRom(std::span<const Vector3> nodes, int slices, bool loop);

}  // namespace karvex::graphics::Interpolate
