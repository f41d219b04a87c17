#include "framework/ui/popups/popup_factory.h"

#include "base/errors.h"

namespace karvex::ui {

KARVEX_COMPONENT(PopupFactory);

void PopupFactory::Describe(Fields& fields) {
    fields("popupTemplates", _templates);
}

Ref<SceneObject> PopupViewSpawner::InstantiateView(const Ref<SceneObject>& viewTemplate) {
    Ref<SceneObject>& spawned = _cachedPopups[viewTemplate];
    if (spawned) return spawned;
    spawned = &InstantiateHidden(viewTemplate, *_root);
    if (const auto popup = spawned->GetComponent<PopupView>()) Created(*popup);
    return spawned;
}

void PopupFactory::OnCreate() {
    ViewFactory::OnCreate();
    auto spawner = std::make_unique<PopupViewSpawner>(GetCanvasRoot());
    spawner->Created.Subscribe(this, [this](PopupView& popup) { PopupCreated(popup); });
    _viewSpawner = std::move(spawner);
}

void PopupFactory::OnWindowCreated(SceneObject& window) {
    if (const auto popup = window.GetComponent<PopupView>()) PopupCreated(*popup);
}

SceneObject& PopupFactory::GetOrCreatePopup(const std::string& name) {
    std::vector<Ref<PopupView>>& instances = _cachedPopups[name];
    // One that something else has destroyed is not handed out again.
    std::erase(instances, nullptr);
    for (const Ref<PopupView>& popup : instances) {
        if (!popup->IsShowing()) return popup->GetSceneObject();
    }
    SceneObject& created = CreatePopup(name);
    instances.push_back(created.GetComponent<PopupView>());
    return created;
}

SceneObject& PopupFactory::CreatePopup(const std::string& name) {
    const Ref<SceneObject> popupTemplate = LoadTemplate(name);
    // The name's list holds popups only, and a copy without one could never be found free again: each later request
    // would make another. So such a template is refused before anything is made or announced.
    if (!popupTemplate->GetComponent<PopupView>()) throw InvalidCastError("\"" + name + "\" is not a popup");
    // Announced through `OnWindowCreated` as it is made.
    return CreateHidden(popupTemplate, {});
}

}  // namespace karvex::ui
