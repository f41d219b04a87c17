#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/view_factory.h"

namespace karvex::ui {

/// Where a scene's features get their popups: `popups.Get<DialogPopup>()->Show()`. A new popup starts hidden.
/// `GetPreloaded<T>()` answers the same instance every time.
///
/// There is no accessor per popup: the view class is the key. `Get<T>()` is the plain form (a free instance of the
/// template or a new one), `GetLazy<T>()` the lazy reference, `GetPreloaded<T>()` the popup that the scene has placed
/// here (by the name or the class of its view), and `GetOrCreateView<T>()` the single instance that never joins the
/// popup stack. The template is named by the view itself (its `TemplateName`, or else its class name) and lives in
/// its feature's content folder; a caller that needs a second template of one class, or its popup on the canvas,
/// passes the name.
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
