#include "framework/ui/windows/view_factory.h"

#include "base/errors.h"
#include "framework/ui/windows/window_view.h"

namespace karvex::ui {

SceneObject& InstantiateHidden(const Ref<SceneObject>& viewTemplate, Transform& parent) {
    // Templates get no callbacks, so switching one off for a moment only decides how its copy starts.
    const bool wasActive = viewTemplate->ActiveSelf();
    if (viewTemplate->GetComponent<WindowView>()) viewTemplate->SetActive(false);
    const Ref<SceneObject> view = Instantiate(viewTemplate, parent);
    viewTemplate->SetActive(wasActive);
    return *view;
}

Ref<SceneObject> ViewSpawner::InstantiateView(const Ref<SceneObject>& viewTemplate) {
    return Instantiate(viewTemplate, *_root);
}

SceneObject& ViewFactory::CreateHidden(const Ref<SceneObject>& viewTemplate, const Ref<Transform>& parent) {
    const Ref<SceneObject> window = &InstantiateHidden(viewTemplate, parent ? *parent : GetTransform());
    OnWindowCreated(*window);
    WindowCreated(*window);
    return *window;
}

SceneObject& ViewFactory::Single(const std::string& name, const Ref<Transform>& parent) {
    Ref<SceneObject>& cached = _cachedWindows[name];
    // A reference empties when its object is destroyed, so one that its owner destroyed is made again, not handed
    // back dead.
    if (!cached) cached = &CreateHidden(LoadTemplate(name), parent);
    return *cached;
}

Ref<SceneObject> ViewFactory::LoadTemplate(const std::string& name) const {
    const Ref<SceneObject> viewTemplate = _templates ? _templates->LoadAsset<SceneObject>(name) : nullptr;
    if (!viewTemplate) throw MissingReferenceError("There is no view template named \"" + name + "\"");
    return viewTemplate;
}

SceneObject& ViewFactory::View(const std::string& name, const Ref<Transform>& parent, bool doCache) {
    if (doCache && _cachedViews[name]) return *_cachedViews[name];
    const Ref<SceneObject> view = Instantiate(LoadTemplate(name), parent ? *parent : GetTransform());
    if (doCache) _cachedViews[name] = view;
    return *view;
}

Ref<SceneObject> ViewFactory::FindPlaced(const std::string& name, const std::type_info* type) const {
    if (const Ref<Transform> named = GetTransform().Find(name)) return &named->GetSceneObject();
    if (!type) return {};
    for (const Transform* child : GetTransform().ChildPointers()) {
        // Copies that the factory made from templates are its children too; only what the scene placed counts.
        if (child->Name().ends_with("(Clone)")) continue;
        for (const Ref<Component>& component : child->GetComponents<Component>()) {
            const Component& candidate = *component;
            if (typeid(candidate) == *type) return &child->GetSceneObject();
        }
    }
    return {};
}

}  // namespace karvex::ui
