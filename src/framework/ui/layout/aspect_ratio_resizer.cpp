#include "framework/ui/layout/aspect_ratio_resizer.h"

#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"

namespace karvex::ui {

KARVEX_COMPONENT(AspectRatioResizer);

namespace {

/// The interface's root: the root canvas whose object is named "UI Root". An object of that name inside some
/// interface is not one.
Ref<Canvas> FindWidgetRoot() {
    for (const auto& canvas : FindObjectsOfType<Canvas>()) {
        if (canvas->IsRoot() && canvas->GetSceneObject().Name() == "UI Root") return canvas;
    }
    return {};
}

}  // namespace

void AspectRatioResizer::Describe(Fields& fields) {
    fields.Required("_camera", _camera);
}

void AspectRatioResizer::OnEnable() {
    const Ref<Canvas> root = FindWidgetRoot();
    // A window of no height yet (the game's window being made) or a root scaled to nothing would divide by zero; the
    // size stays as it is until the next enabling.
    if (!root || !_camera || Screen::Height() <= 0) return;
    const float rootScale = root->GetTransform().LocalScale().y;
    if (rootScale == 0) return;
    const float height = 2 * _camera->orthographicSize / rootScale;
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    GetTransform().SetLocalScale({height * aspect, height, 1});
}

}  // namespace karvex::ui
