#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"

namespace karvex {
class Sprite;
class Texture;
struct Touch;
}  // namespace karvex

namespace karvex::core::KarvexUtils {

void SetActiveFast(SceneObject& self, bool isActive);
void ResetLocal(Transform& value);

/// A copy of an object goes under the parent, at its origin, unturned and unscaled. A copy of anything else is not
/// placed. Nothing of `script`, the component that asks for the copy, is used.
template <class T>
Ref<T> Instantiate(const Component& /*script*/, const Ref<T>& original, const Ref<Transform>& parent) {
    const Ref<T> copy = karvex::Instantiate(original);
    if (auto* object = copy.template As<SceneObject>()) {
        object->GetTransform().SetParent(parent);
        ResetLocal(object->GetTransform());
    }
    return copy;
}

/// The same at that local pose, keeping its world scale.
template <class T>
Ref<T> Instantiate(const Component& /*script*/, const Ref<T>& original, Vector3 localPosition, Quaternion localRotation,
                   const Ref<Transform>& parent) {
    const Ref<T> copy = karvex::Instantiate(original);
    if (auto* object = copy.template As<SceneObject>()) {
        Transform& transform = object->GetTransform();
        transform.SetParent(parent);
        transform.SetLocalPose(localPosition, localRotation, transform.LocalScale());
    }
    return copy;
}

/// On the object or its nearest ancestor that has one, active or not.
template <class T>
Ref<T> GetComponentUpwards(const SceneElement& start) {
    return start.GetComponentInParent<T>(true);
}

std::string GetObjectPath(const Transform& transform);
/// The transform itself counts too.
std::vector<Ref<Transform>> FindChildrenByName(const Transform& transform, std::string_view name, bool includeInactive);

// These answer the changed vector. There is no AddX, AddY or AddZ: in place on a vector taken by value they would
// change nothing, nothing adds to one coordinate alone, and a sum is plain arithmetic on a vector (`v + Vector3{d, 0,
// 0}`).
constexpr Vector3 SetX(Vector3 vector, float value) {
    return vector.WithX(value);
}
constexpr Vector3 SetY(Vector3 vector, float value) {
    return vector.WithY(value);
}
constexpr Vector3 SetZ(Vector3 vector, float value) {
    return vector.WithZ(value);
}
/// Scales down evenly until it fits; a target of 0 leaves that axis free.
Vector3 ResizeToFit(Vector3 value, Vector3 target);
/// Encloses the origin and the renderers that are not on a layer of the mask; its centre is then read as a local point.
Bounds GetBounds(const SceneObject& value, LayerMask layermask);
/// The box of the model's active renderers alone, whatever their layer, in world space; with none, an empty box at the
/// model's position. For a model shown on a stage of its own, far from the origin that `GetBounds` takes in.
Bounds BoundsOfRenderers(const SceneObject& model);
/// Masks here list the layers to leave out: true when the layer's bit is clear.
constexpr bool ContainsLayer(LayerMask layermask, int layer) {
    return !layermask.Contains(layer);
}

// A field that the authoring tools show but do not let be edited is marked with Field::ReadOnly (base/fields.h).

/// Empty for a missing texture.
Sprite CreateSprite(const Ref<Texture>& texture);
/// The touch's movement, scaled from real time to this frame's game time.
Vector2 FixedTouchDelta(const Touch& touch);
void DrawCross(Vector3 position, float size, Color color, float duration);
/// Does nothing.
inline void ClearLog() {}

}  // namespace karvex::core::KarvexUtils
