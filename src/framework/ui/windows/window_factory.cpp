/*
 * Searches the scene's listed windows by name, then by class, and sets up what the factory hands
 * out besides windows: a spawner, built on creation, and a toast root, built on first request.
 */
#include "framework/ui/windows/window_factory.h"

namespace karvex::ui {

KARVEX_COMPONENT(WindowFactory);

void WindowFactoryPreloadedWindows::Describe(Fields& fields) {
    fields("windows", _windows);
}

// A name match anywhere in the list beats a class match earlier in it; a null type ends the search
// after the names.
Ref<SceneObject> WindowFactoryPreloadedWindows::FindObject(const std::string& name, const std::type_info* type) const {
    for (const Ref<SceneObject>& window : _windows) {
        if (window && window->Name() == name) return window;
    }
    if (!type) return {};
    for (const Ref<SceneObject>& window : _windows) {
        if (!window) continue;
        for (const Ref<Component>& component : window->GetComponents<Component>()) {
            const Component& candidate = *component;
            // The dynamic class must be exactly the one asked for, so a window of a derived class
            // is not found.
            if (typeid(candidate) == *type) return window;
        }
    }
    return {};
}

void WindowFactory::Describe(Fields& fields) {
    fields("windowTemplates", _templates);
    fields("preloadedWindows", _preloadedWindows);
}

void WindowFactory::OnCreate() {
    // `GetRootViewSpawner` dereferences the spawner, so it may be called only after this has run.
    ViewFactory::OnCreate();
    // The widgets and the engine's canvas are one toolkit here, so the canvas windows' root is the factory itself.
    _viewSpawner = std::make_unique<ViewSpawner>(GetTransform());
}

Transform& WindowFactory::GetOrCreateToastRoot() {
    // A missing template throws before the assignment, so the next call tries again.
    if (!_toastsRoot) _toastsRoot = &Instantiate(LoadTemplate("Toasts"), GetTransform().Parent())->GetTransform();
    return *_toastsRoot;
}

}  // namespace karvex::ui
