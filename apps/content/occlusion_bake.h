#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace karvex::content {

/// What a bake is asked for: the template whose renderers are culled, and the edge of a cell.
struct OcclusionBakeJob {
    std::string templateName;
    float cellSize = 20;
    /// Samples along each edge of a renderer's bounds; more finds thinner gaps between its neighbours.
    int samplesPerEdge = 6;
    /// How far above the bottom of the lowest collider a camera stands at the least: the eyes of someone on the ground.
    float eyeHeight = 2.5F;
};

struct OcclusionBakeResult {
    /// The names of the renderers' objects, the index being the id.
    std::vector<std::string> renderers;
    Vector3 origin;
    int width = 0;
    int length = 0;
    int height = 0;
    /// The ids that can be seen from each cell, ascending.
    std::vector<std::vector<std::uint16_t>> cells;
};

/// Lays a grid of cells over the template's renderers and lists, for each cell, the renderers that a camera anywhere in
/// it could see past the template's colliders. A renderer counts as seen when a line from one of the cell's corners or
/// its centre to a point of the renderer's bounds meets nothing before it reaches those bounds.
/// `progress` hears the rows of cells done and how many there are.
OcclusionBakeResult BakeOcclusion(const OcclusionBakeJob& job, const std::function<void(int, int)>& progress = {});

/// The result as a template: the baked one with a child `Occ`, each cell stored as its difference from the cell before
/// it along x when that is smaller. Scenes place this one where they want the culling.
std::string OcclusionTemplate(const OcclusionBakeJob& job, const OcclusionBakeResult& result);

}  // namespace karvex::content
