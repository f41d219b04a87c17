/*
 * Registers the marker components and lets one WWWDisposer object outlive scene loads.
 */
#include "framework/core/components/markers.h"

#include "engine/scene/scene_object.h"

namespace karvex::core {

KARVEX_COMPONENT(WWWDisposer);
KARVEX_COMPONENT(CommentsComponent);
KARVEX_COMPONENT(PrintSaver);
KARVEX_COMPONENT(ComponentFilter);

void WWWDisposer::OnCreate() {
    for (const Ref<WWWDisposer>& other : FindObjectsOfType<WWWDisposer>(true)) {
        // The search can find this component too, which must not count as its own duplicate.
        if (other != this) {
            Destroy(GetSceneObject());
            return;
        }
    }
    GetSceneObject().KeepAcrossScenes();
}

void ComponentFilter::Describe(Fields& fields) {
    fields("_hideComponents", _hideComponents);
}

}  // namespace karvex::core
