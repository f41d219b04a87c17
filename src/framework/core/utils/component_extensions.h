#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace karvex::core {

// C++ has no extension methods, so a helper that adds an operation to the engine's objects is either a free function
// or a member of theirs; for the rest of these jobs the engine's classes have the member: fetch-or-add is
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
