#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace karvex::core {

// The engine's own calls already do the rest of these jobs, so they have no helper here: fetch-or-add is
// `GetOrAddComponent<T>()` of the object, a named child is `SceneObject::Create(name, transform)`, components by an
// interface they implement are `GetComponents<Interface>()` (a look-up by type accepts an interface), and stopping a
// routine that may not be running is `StopRoutine(handle)`, which does nothing to an empty handle.

/// Shows or hides an object, or a component's object; does nothing when it is missing or destroyed.
void SetActive(const Ref<SceneElement>& element, bool active);

/// Switches every T of the object and of its active descendants.
template <class T>
void EnabledAll(const SceneElement& element, bool enabled) {
    for (const Ref<T>& component : element.GetComponentsInChildren<T>()) {
        if (component) component->SetEnabled(enabled);
    }
}

/// The objects of the direct children, in order, taken at the call rather than walked as the list is read: a caller
/// may then move or destroy the children it walks without losing its place.
std::vector<Ref<SceneObject>> GetChildren(const SceneElement& element);

/// Stops the routine in `handle`, if there is one, and puts the new one there.
void SafeStartRoutine(Component& component, RoutineHandle& handle, Routine routine);

/// Throws when there is no main camera.
float DistanceToMainCamera(const SceneElement& element);

/// Nearest to the main camera first.
template <class T>
void SortComponentByDistance(std::vector<Ref<T>>& components) {
    std::ranges::stable_sort(components, {}, [](const Ref<T>& component) { return DistanceToMainCamera(*component); });
}

}  // namespace karvex::core
