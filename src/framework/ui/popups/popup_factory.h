#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/view_factory.h"

namespace karvex::ui {

/// Makes each template once, hidden, and hands back that same popup for it afterwards.
class PopupViewSpawner : public IViewSpawner {
public:
    explicit PopupViewSpawner(Transform& root) : _root(&root) {}

    /// Once for each template, with the popup made from it.
    Signal<PopupView&> Created;

    Ref<SceneObject> InstantiateView(const Ref<SceneObject>& viewTemplate) override;
    using IViewSpawner::InstantiateView;

private:
    // The object rather than its popup, so that a template without one is still made only once.
    std::map<Ref<SceneObject>, Ref<SceneObject>> _cachedPopups;
    Ref<Transform> _root;
};

/// Where a scene's features get their popups: `popups.Get<DialogPopup>()->Show()`. A new popup starts hidden.
/// `GetPreloaded<T>()` answers the same instance every time.
///
/// There is no accessor per popup: the view class is the key, so that the templates' names live with their views
/// and not in a second list here that every new popup would have to join. `Get<T>()` is the plain form (a free instance
/// of the template or a new one), `GetLazy<T>()` the lazy reference, `GetPreloaded<T>()` the popup that the scene has
/// placed here (by the name or the class of its view), and `GetOrCreateView<T>()` the single instance that never joins
/// the popup stack. The template is named by the view itself (its `TemplateName`, or else its class name) and lives in
/// its feature's content folder; a caller that needs a second template of one class, or its popup on the canvas,
/// passes the name. `Get` is the factory's get-or-create of a popup by name (the private `GetOrCreatePopup` does
/// the work); it takes no choice of canvas, since both kinds of popup share one root here (see `GetCanvasRoot`), and
/// no logging switch, since the factory logs nothing.
class PopupFactory : public ViewFactory {
public:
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

    /// Makes each template that a feature brings once; what it makes is announced like the rest.
    IViewSpawner& GetViewSpawner() { return *_viewSpawner; }
    /// The widgets and the engine's canvas are one toolkit here, so popups of either kind share the factory's own
    /// object, and the popup stack takes them all from there.
    Transform& GetCanvasRoot() const { return GetTransform(); }

    void Describe(Fields& fields) override;

protected:
    void OnCreate() override;

private:
    void OnWindowCreated(SceneObject& window) override;
    SceneObject& GetOrCreatePopup(const std::string& name);
    /// Always a new instance of the template, announced through `PopupCreated`.
    SceneObject& CreatePopup(const std::string& name);

    std::map<std::string, std::vector<Ref<PopupView>>> _cachedPopups;
    std::unique_ptr<IViewSpawner> _viewSpawner;
};

}  // namespace karvex::ui
