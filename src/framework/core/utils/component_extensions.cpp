/*
 * Helpers over scene elements for showing, listing and creating objects, running routines and
 * measuring distance. The two routine helpers work on a handle that the caller owns.
 */
#include "framework/core/utils/component_extensions.h"

#include "engine/render/camera.h"

namespace karvex::core {

void SetActive(const Ref<SceneElement>& element, bool active) {
    if (element) element->GetSceneObject().SetActive(active);
}

std::vector<Ref<SceneObject>> GetChildren(const SceneElement& element) {
    std::vector<Ref<SceneObject>> children;
    // Held as references, so a child destroyed during the caller's walk reads as empty instead of
    // dangling.
    for (const Transform* child : element.GetTransform().ChildPointers()) children.push_back(&child->GetSceneObject());
    return children;
}

SceneObject& CreateChild(const SceneElement& self, std::string name) {
    return SceneObject::Create(std::move(name), self.GetTransform());
}

// Stopped through a copy: the engine's stop also clears the handle it is called on.
void SafeStopRoutine(Component&, RoutineHandle& handle) {
    RoutineHandle stopped = handle;
    stopped.Stop();
}

void SafeStartRoutine(Component& component, RoutineHandle& handle, Routine routine) {
    // Stopped before the handle is overwritten, or the old routine would run on with nothing here
    // left to stop it.
    handle.Stop();
    handle = component.StartRoutine(std::move(routine));
}

float DistanceToMainCamera(const SceneElement& element) {
    return Vector3::Distance(Camera::Main()->GetTransform().Position(), element.GetTransform().Position());
}

}  // namespace karvex::core
