#include "framework/ui/windows/window_factory.h"

namespace karvex::ui {

KARVEX_COMPONENT(WindowFactory);

void WindowFactory::Describe(Fields& fields) {
    fields("windowTemplates", _templates);
}

void WindowFactory::OnCreate() {
    ViewFactory::OnCreate();
    // The widgets and the engine's canvas are one toolkit here, so the canvas windows' root is the factory itself.
    _viewSpawner = std::make_unique<ViewSpawner>(GetTransform());
}

Transform& WindowFactory::GetOrCreateToastRoot() {
    if (!_toastsRoot) _toastsRoot = &Instantiate(LoadTemplate("Toasts"), GetTransform().Parent())->GetTransform();
    return *_toastsRoot;
}

}  // namespace karvex::ui
