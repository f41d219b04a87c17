/*
 * Turns a list of points into a flat strip of quads, rebuilt for the camera at each request. Every
 * point goes through WorldPoint, which wraps the index and settles the space, so the strip and its
 * bounds agree. The strip lives in one reused mesh, so geometry handed out for one camera is
 * overwritten by the next call.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/scene/global.h"
#include "engine/scene/transform.h"

namespace karvex {
namespace {

Global<Material> lineMaterial{[] { return Material(Shader::Find("UnlitAlpha")); }};

}  // namespace

KARVEX_COMPONENT(LineRenderer);

void LineRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("positions", positions);
    fields("useWorldSpace", useWorldSpace);
    fields("loop", loop);
    fields("startWidth", startWidth);
    fields("endWidth", endWidth);
    fields("color", color);
}

Bounds LineRenderer::WorldBounds() const {
    // WorldPoint takes a remainder by the number of points, so an empty list must not reach it.
    Bounds bounds{positions.empty() ? GetTransform().Position() : WorldPoint(0)};
    for (std::size_t index = 1; index < positions.size(); ++index) bounds.Encapsulate(WorldPoint(index));
    bounds.extents += Vector3::One * std::max(startWidth, endWidth);
    return bounds;
}

Geometry LineRenderer::GetGeometry(const Camera& camera) {
    if (positions.size() < 2) return {};
    const Transform& eye = camera.GetTransform();
    // With 4 points, an open line ends at index 3; a loop ends at index 4, which wraps to point 0
    // and closes the ring.
    const auto last = static_cast<std::uint32_t>(positions.size() - (loop ? 0 : 1));
    _ribbon.Clear();
    for (std::uint32_t index = 0; index <= last; ++index) {
        const Vector3 point = WorldPoint(index);
        // The direction runs from the previous point to the next, so both quads at a bend share
        // one edge. The clamps stop the index from passing either end.
        const Vector3 along = WorldPoint(std::min(index + 1, last)) - WorldPoint(index == 0 ? 0 : index - 1);
        const Vector3 view = camera.orthographic ? eye.Forward() : (point - eye.Position()).Normalized();
        const float t = static_cast<float>(index) / static_cast<float>(last);
        const Vector3 side =
            Vector3::Cross(view, along.Normalized()).Normalized() * (Lerp(startWidth, endWidth, t) / 2);
        const Color32 tint = Color32::From(color.Evaluate(t));
        _ribbon.vertices.insert(_ribbon.vertices.end(),
                                {{point - side, -view, {t, 0}, tint}, {point + side, -view, {t, 1}, tint}});
        // Point i owns vertices 2i and 2i + 1. The last point starts no quad.
        if (const std::uint32_t first = index * 2; index < last) {
            _ribbon.indices.insert(_ribbon.indices.end(), {first, first + 1, first + 3, first, first + 3, first + 2});
        }
    }
    _ribbon.Apply();
    return {&_ribbon};
}

Material& LineRenderer::DefaultMaterial() const {
    return *lineMaterial;
}

Vector3 LineRenderer::WorldPoint(std::size_t index) const {
    const Vector3 point = positions[index % positions.size()];
    return useWorldSpace ? point : GetTransform().TransformPoint(point);
}

}  // namespace karvex
