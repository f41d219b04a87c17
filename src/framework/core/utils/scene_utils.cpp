#include "framework/core/utils/scene_utils.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/debug_lines.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "engine/widgets/sprite.h"

namespace karvex::core::KarvexUtils {

void SetActiveFast(SceneObject& self, bool isActive) {
    self.SetActive(isActive);
}

void ResetLocal(Transform& value) {
    value.SetLocalPose(Vector3::Zero, Quaternion::Identity, Vector3::One);
}

std::string GetObjectPath(const Transform& transform) {
    return transform.Path();
}

std::vector<Ref<Transform>> FindChildrenByName(const Transform& transform, std::string_view name,
                                               bool includeInactive) {
    std::vector<Ref<Transform>> found = transform.GetComponentsInChildren<Transform>(includeInactive);
    std::erase_if(found, [name](const Ref<Transform>& candidate) { return candidate->Name() != name; });
    return found;
}

Vector3 ResizeToFit(Vector3 value, Vector3 target) {
    for (int axis = 0; axis < 3; ++axis) {
        if (target[axis] != 0 && value[axis] != 0 && value[axis] > target[axis]) value *= target[axis] / value[axis];
    }
    return value;
}

Bounds GetBounds(const SceneObject& value, LayerMask layermask) {
    Bounds bounds;
    for (const Ref<Renderer>& renderer : value.GetComponentsInChildren<Renderer>()) {
        if (ContainsLayer(layermask, renderer->GetSceneObject().Layer())) bounds.Encapsulate(renderer->WorldBounds());
    }
    bounds.center = value.GetTransform().TransformPoint(bounds.center);
    return bounds;
}

Sprite CreateSprite(const Ref<Texture>& texture) {
    return texture;
}

Vector2 FixedTouchDelta(const Touch& touch) {
    // A touch's movement is that of one frame of real time.
    const float factor = Time::DeltaTime() / Time::UnscaledDeltaTime();
    return touch.delta * (factor != 0 && std::isfinite(factor) ? factor : 1);
}

void DrawCross(Vector3 position, float size, Color color, float duration) {
    for (const Vector3 axis : {Vector3::Right, Vector3::Up, Vector3::Forward}) {
        DrawDebugLine(position - axis * size / 2, position + axis * size / 2, color, duration);
    }
}

}  // namespace karvex::core::KarvexUtils
