/*
 * Each call makes its own scene object, marked hidden, with a line renderer of one width and
 * colour, and schedules its destruction after the given duration.
 */
#include "engine/render/debug_lines.h"

#include "engine/render/line_renderer.h"
#include "engine/scene/scene_object.h"

namespace karvex {

void DrawDebugLine(Vector3 from, Vector3 to, Color color, float duration) {
    constexpr float Width = 0.02F;
    SceneObject& object = SceneObject::Create("DebugLine");
    object.SetHidden(true);
    auto& line = object.AddComponent<LineRenderer>();
    line.positions = {from, to};
    line.startWidth = line.endWidth = Width;
    line.color = Gradient::Between(color, color);
    Destroy(object, duration);
}

}  // namespace karvex
