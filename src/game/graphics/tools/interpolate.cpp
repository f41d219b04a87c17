/*
 * Samples a Catmull-Rom curve segment by segment, blending the four nodes around each segment into
 * points with weights that depend on t.
 */
#include "game/graphics/tools/interpolate.h"

#include <cstddef>

namespace karvex::graphics::Interpolate {
namespace {

/// The uniform Catmull-Rom basis, between `start` (t = 0) and `end` (t = 1).
Vector3 CatmullRomAt(Vector3 previous, Vector3 start, Vector3 end, Vector3 next, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return previous * (-0.5F * t3 + t2 - 0.5F * t) + start * (1.5F * t3 - 2.5F * t2 + 1) +
           end * (-1.5F * t3 + 2 * t2 + 0.5F * t) + next * (0.5F * t3 - 0.5F * t2);
}

}  // namespace

std::vector<Vector3> NewCatmullRom(std::span<const Vector3> nodes, int slices, bool loop) {
    // Without a node, front() would be undefined and count - 1 would wrap around.
    if (nodes.empty()) return {};
    const std::size_t count = nodes.size();
    const auto at = [&](std::ptrdiff_t index) {
        const auto size = static_cast<std::ptrdiff_t>(count);
        // A negative index leaves a negative remainder, hence the added size: with 4 nodes, -1
        // becomes 3, the last node.
        if (loop) return nodes[static_cast<std::size_t>(((index % size) + size) % size)];
        return nodes[static_cast<std::size_t>(index < 0 ? 0 : index >= size ? size - 1 : index)];
    };

    std::vector<Vector3> points{nodes.front()};
    const std::size_t segments = loop ? count : count - 1;
    for (std::size_t segment = 0; segment < segments; ++segment) {
        const auto index = static_cast<std::ptrdiff_t>(segment);
        // Starts at 1 because the point at t = 0 is already in the list; with one slice, t is 0.5,
        // then 1.
        for (int slice = 1; slice <= slices + 1; ++slice) {
            const float t = static_cast<float>(slice) / static_cast<float>(slices + 1);
            points.push_back(CatmullRomAt(at(index - 1), at(index), at(index + 1), at(index + 2), t));
        }
    }
    return points;
}

}  // namespace karvex::graphics::Interpolate
