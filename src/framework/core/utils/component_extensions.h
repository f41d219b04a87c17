#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace karvex::core {

/// The T on the same object as `child`, added when there is none.
template <class T>
T& GetOrAddComponent(const SceneElement& child) {
    return child.GetOrAddComponent<T>();
}

/// Shows or hides an object, or a component's object; does nothing when it is missing or destroyed.
void SetActive(const Ref<SceneElement>& element, bool active);

// Switching every T of an object and of its active descendants is EnabledAll, shared with the collider and renderer
// helpers (scene_extensions.h).

/// The objects of the direct children, in order, taken at the call rather than walked as the list is read: a caller
/// may then move or destroy the children it walks without losing its place.
std::vector<Ref<SceneObject>> GetChildren(const SceneElement& element);

/// A new object of that name under the element's transform.
SceneObject& CreateChild(const SceneElement& self, std::string name);

/// The object's components that are of an interface they implement (a look-up by type accepts an interface).
template <class T>
std::vector<Ref<T>> GetInterfaces(const SceneObject& sceneObject) {
    return sceneObject.GetComponents<T>();
}

/// Stops the routine in `handle`, if there is one, and puts the new one there.
void SafeStartRoutine(Component& component, RoutineHandle& handle, Routine routine);
/// Stops the routine in `handle`, if there is one; the handle is left as it is.
void SafeStopRoutine(Component& component, RoutineHandle& handle);

/// Throws when there is no main camera.
float DistanceToMainCamera(const SceneElement& element);

/// Orders components by their straight-line distance from the main camera, read afresh at each comparison: -1 when x is
/// nearer, 1 when it is farther, 0 when both are as far.
template <class T>
class SortByDistance {
public:
    int Compare(const Ref<T>& x, const Ref<T>& y) const {
        const float first = DistanceToMainCamera(*x);
        const float second = DistanceToMainCamera(*y);
        return first < second ? -1 : (first > second ? 1 : 0);
    }
};

/// Nearest to the main camera first. No feature of the game sorts its components by distance yet; the template waits
/// for the first that does.
template <class T>
void SortComponentByDistance(std::vector<Ref<T>>& components) {
    const SortByDistance<T> comparer;
    std::ranges::sort(components, [&comparer](const Ref<T>& x, const Ref<T>& y) { return comparer.Compare(x, y) < 0; });
}

}  // namespace karvex::core
