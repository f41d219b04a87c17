#include "framework/ui/windows/window_factory.h"

namespace karvex::ui {

KARVEX_COMPONENT(WindowFactory);

Ref<SceneObject> WindowFactory::InstantiateView(const Ref<SceneObject>& viewTemplate) {
    return Instantiate(viewTemplate, GetTransform());
}

Transform& WindowFactory::GetOrCreateToastsRoot() {
    if (!_toastsRoot) _toastsRoot = &Instantiate(LoadTemplate("ui/Toasts"), GetTransform().Parent())->GetTransform();
    return *_toastsRoot;
}

}  // namespace karvex::ui
