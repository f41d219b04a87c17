#include "framework/core/utils/scene_utils.h"

#include <cmath>
#include <optional>

#include "engine/input/input.h"
#include "engine/render/debug_lines.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "engine/widgets/sprite.h"

namespace karvex::core::KarvexUtils {

void SetActiveFast(SceneObject& self, bool isActive) {
    if (self.ActiveSelf() != isActive) self.SetActive(isActive);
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
    // The object's own renderer counts even while the object is inactive; among the children only active ones do.
    if (const Ref<Renderer> own = value.GetComponent<Renderer>(); own && ContainsLayer(layermask, value.Layer())) {
        bounds.Encapsulate(own->WorldBounds());
    }
    for (const Ref<Renderer>& renderer : value.GetComponentsInChildren<Renderer>()) {
        if (ContainsLayer(layermask, renderer->GetSceneObject().Layer())) bounds.Encapsulate(renderer->WorldBounds());
    }
    bounds.center = value.GetTransform().TransformPoint(bounds.center);
    return bounds;
}

Bounds BoundsOfRenderers(const SceneObject& model) {
    std::optional<Bounds> box;
    for (const Ref<Renderer>& renderer : model.GetComponentsInChildren<Renderer>()) {
        const Bounds part = renderer->WorldBounds();
        if (!box) {
            box = part;
        } else {
            box->Encapsulate(part.Min());
            box->Encapsulate(part.Max());
        }
    }
    return box.value_or(Bounds{model.GetTransform().Position(), {}});
}

// A sprite of a texture is the whole texture, and images draw it about its centre: the engine's sprites keep no
// rectangle or pivot of their own to set.
Sprite CreateSprite(const Ref<Texture>& texture) {
    return texture;
}

Vector2 FixedTouchDelta(const Touch& touch) {
    // The engine's touches carry no time of their own: each is updated every frame, so the time since its last change
    // is one frame of real time.
    const float factor = Time::DeltaTime() / Time::UnscaledDeltaTime();
    return touch.delta * (factor != 0 && std::isfinite(factor) ? factor : 1);
}

void DrawCross(Vector3 position, float size, Color color, float duration) {
    for (const Vector3 axis : {Vector3::Right, Vector3::Up, Vector3::Forward}) {
        DrawDebugLine(position - axis * size / 2, position + axis * size / 2, color, duration);
    }
}

}  // namespace karvex::core::KarvexUtils
