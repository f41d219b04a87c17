#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/view_factory.h"

namespace karvex::ui {

/// Where a scene's features get their popups: `popups.Get<DialogPopup>()->Show()`. A new popup starts hidden.
/// `GetPreloaded<T>()` answers the same instance every time.
class PopupFactory : public ViewFactory {
public:
    using IViewSpawner::InstantiateView;

    /// Raised once for each popup made here, before it can be shown.
    Signal<PopupView&> PopupCreated;

    /// The earliest instance of that template that is not showing, or else a new one.
    template <class T>
    Ref<T> Get(const std::string& name = TemplateNameOf<T>()) {
        return GetOrCreatePopup(name).template GetComponent<T>();
    }

    /// Keeps the instance that it is first given.
    template <class T>
    LazyViewReference<T> GetLazy(std::string name = TemplateNameOf<T>()) {
        return LazyViewReference<T>(Guard(this, [this, name] { return Get<T>(name); }));
    }

    /// One instance for each template.
    Ref<SceneObject> InstantiateView(const Ref<SceneObject>& viewTemplate) override;
    IViewSpawner& GetViewSpawner() { return *this; }
    Transform& GetCanvasRoot() const { return GetTransform(); }

private:
    void OnWindowCreated(SceneObject& window) override;
    SceneObject& GetOrCreatePopup(const std::string& name);

    std::map<std::string, std::vector<Ref<PopupView>>> _cachedPopups;
    std::map<Ref<SceneObject>, Ref<SceneObject>> _spawnedPopups;
};

}  // namespace karvex::ui
