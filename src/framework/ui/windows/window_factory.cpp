#include "framework/ui/windows/window_factory.h"

namespace karvex::ui {

KARVEX_COMPONENT(WindowFactory);

void WindowFactory::OnCreate() {
    ViewFactory::OnCreate();
    _viewSpawner = std::make_unique<ViewSpawner>(GetTransform());
}

Transform& WindowFactory::GetOrCreateToastsRoot() {
    if (!_toastsRoot) _toastsRoot = &Instantiate(LoadTemplate("ui/Toasts"), GetTransform().Parent())->GetTransform();
    return *_toastsRoot;
}

}  // namespace karvex::ui
