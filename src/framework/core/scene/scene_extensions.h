#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "engine/math/geometry.h"
#include "engine/scene/scene_object.h"

namespace karvex::core {

namespace SceneObjectExtensions {

/// The object's `T`, added to it when it has none.
template <class T>
T& GetOrAddComponent(SceneObject& object) {
    return object.GetOrAddComponent<T>();
}

/// Inactive descendants count. A tagged object without a `T` gives an empty entry.
template <class T>
std::vector<Ref<T>> GetComponentsInChildrenWithTag(const SceneObject& object, std::string_view tag) {
    std::vector<Ref<T>> components;
    for (const Ref<Transform>& node : object.GetComponentsInChildren<Transform>(true)) {
        if (node->CompareTag(tag)) components.push_back(node->GetComponent<T>());
    }
    return components;
}

/// The active objects of the loaded scenes that are on that layer: those the name speaks of, rather than those on every
/// other layer. The search covers the loaded scenes whatever the object it is asked of.
std::vector<Ref<SceneObject>> FindSceneObjectsWithLayer(const SceneObject& object, int layer);
std::vector<Ref<SceneObject>> FindSceneObjectsWithLayer(const SceneObject& object, std::string_view layerName);
/// In dictionary order. Each child is moved to the end in turn, which leaves the same order and placement as taking
/// them all off and attaching them again, without each passing through the scene's root on the way, where a widget
/// would be laid out again outside its canvas.
void SortChildrenByName(SceneObject& object);

}  // namespace SceneObjectExtensions

namespace TransformExtensions {

void ResetTransform(Transform& transform);
/// The first among equals; 0 for no positions.
int ClosestIndex(const Transform& transform, const std::vector<Vector3>& positions);
/// Throws for no targets.
Ref<Transform> Closest(const Transform& transform, const std::vector<Ref<Transform>>& targets);
std::vector<Ref<Transform>> GetSelfActiveChildren(const Transform& transform);
/// Wanders about its place in the XY plane. The action that is returned ends that and puts it back.
std::function<void()> WiggleLocalPosition(Transform& transform, float frequency, float range);

}  // namespace TransformExtensions

namespace ColliderExtensions {

/// The position of the collider whose bounds are nearest; zero for none.
Vector3 Closest(const std::vector<Ref<Collider>>& colliders, Vector3 targetPosition);
/// Encloses the world's origin too.
Bounds Bound(const std::vector<Ref<Collider>>& colliders);

}  // namespace ColliderExtensions

/// Switches every `T` of the object and its active descendants.
template <class T>
void EnabledAll(const SceneElement& root, bool enabled) {
    for (const Ref<T>& component : root.GetComponentsInChildren<T>()) component->SetEnabled(enabled);
}

namespace ColliderExtensions {

template <class T>
void EnabledAll(const SceneElement& component, bool enabled) {
    core::EnabledAll<T>(component, enabled);
}

}  // namespace ColliderExtensions

namespace ExtensionMethods {

/// Empty when the component is gone; throws when it is not a `T`.
template <class T>
Ref<T> Get(const Ref<Component>& component) {
    if (component && !component.As<T>()) throw InvalidCastError(component->ClassName() + " is of an unrelated type");
    return component.As<T>();
}

}  // namespace ExtensionMethods

}  // namespace karvex::core
