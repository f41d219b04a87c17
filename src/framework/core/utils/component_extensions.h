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

// Switching every T of an object and of its active descendants is EnabledAll, shared with the collider and renderer
// helpers (scene_extensions.h).

/// The objects of the direct children, in order, taken at the call rather than walked as the list is read: a caller
/// may then move or destroy the children it walks without losing its place.
std::vector<Ref<SceneObject>> GetChildren(const SceneElement& element);

/// Stops the routine in `handle`, if there is one, and puts the new one there.
void SafeStartRoutine(Component& component, RoutineHandle& handle, Routine routine);

/// Throws when there is no main camera.
float DistanceToMainCamera(const SceneElement& element);

/// Nearest to the main camera first; each component is measured once, where a comparer would measure both sides at
/// every comparison, and the stable sort keeps equally distant ones in their order. No feature of the game sorts its
/// components by distance yet; the template waits for the first that does.
template <class T>
void SortComponentByDistance(std::vector<Ref<T>>& components) {
    std::ranges::stable_sort(components, {}, [](const Ref<T>& component) { return DistanceToMainCamera(*component); });
}

}  // namespace karvex::core
