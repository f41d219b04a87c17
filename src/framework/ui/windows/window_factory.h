#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/ui/windows/view_factory.h"
#include "framework/ui/windows/window_view.h"

namespace karvex::ui {

/// The windows that a scene has placed for its screens and lists on its factory (`preloadedWindows`), such as a
/// mission's screens in its interface. Each is found by its class, or by the name of its object, which is its class's
/// template name.
class WindowFactoryPreloadedWindows {
public:
    /// The component T of the listed window of that name, or, when the name is T's own template name, of the one whose
    /// own class is T; empty when the scene lists none.
    template <class T>
    Ref<T> Find(const std::string& name) const {
        const Ref<SceneObject> window = FindObject(name, name == TemplateNameOf<T>() ? &typeid(T) : nullptr);
        return window ? window->template GetComponent<T>() : nullptr;
    }

    void Describe(Fields& fields);

private:
    Ref<SceneObject> FindObject(const std::string& name, const std::type_info* type) const;

    std::vector<Ref<SceneObject>> _windows;
};

/// Where a scene's screens get their windows: `windows.Get<TopBarView>()`, `windows.GetPreloaded<HUD>()`.
///
/// Getters that would differ only in type and template name are one typed lookup: the view class is the key, as for
/// popups, and it names its own template (its `TemplateName`, or else its class name). `GetPreloaded<T>()` answers a
/// window that the scene has placed and listed, and nothing when the scene lists none; no window is made for it.
/// `Get<T>()` answers the window of that template that the scene has placed here or else the cached one made from the
/// template, which starts hidden, `GetLazy<T>()` the lazy reference to it, `GetOrCreateChildWindow<T>()` the cached one
/// under a parent that the first caller chooses, `CreateWindow<T>()` a new one each time (the loading widgets), and
/// `GetOrCreateView<T>()` a plain view, cached or not. `Get` is the factory's get-or-create of a window by name; it
/// takes no choice of canvas, since the widgets and the engine's canvas are one toolkit here and share one root. The
/// name comes after the parent in the child and new-instance forms because it defaults to the view's own.
class WindowFactory : public ViewFactory {
public:
    /// The one that the scene has placed, or else one made from the template.
    template <class T>
    Ref<T> Get(const std::string& name = TemplateNameOf<T>()) {
        return ViewFactory::GetPreloaded<T>(name);
    }

    /// The window of that class that the scene has placed and listed, or nothing; a window of the scene's own that a
    /// screen may do without. The lost and the failed mission are one window, `GetPreloaded<LostMission>()`; the weapon
    /// download status's window is `GetPreloaded<WeaponDownloadStatusWindow>()`, the window on the object of the
    /// status.
    template <class T>
    Ref<T> GetPreloaded(const std::string& name = TemplateNameOf<T>()) const {
        return _preloadedWindows.Find<T>(name);
    }

    template <class T>
    LazyViewReference<T> GetLazy(std::string name = TemplateNameOf<T>()) {
        return LazyViewReference<T>(Guard(this, [this, name] { return Get<T>(name); }));
    }

    /// The first caller decides the parent.
    template <class T>
    Ref<T> GetOrCreateChildWindow(const Ref<Transform>& parent, const std::string& name = TemplateNameOf<T>()) {
        return Single(name, parent).template GetComponent<T>();
    }

    /// A new instance that nobody else is handed.
    template <class T>
    Ref<T> CreateWindow(const Ref<Transform>& parent, const std::string& name = TemplateNameOf<T>()) {
        return CreateHidden(LoadTemplate(name), parent).template GetComponent<T>();
    }

    /// Makes a new instance at each call, under the factory.
    IViewSpawner& GetRootViewSpawner() { return *_viewSpawner; }

    /// A sibling of the windows, above every popup; made again if it has been destroyed.
    Transform& GetOrCreateToastRoot();
    /// The same operation.
    Transform& GetOrCreateToastsRoot() { return GetOrCreateToastRoot(); }

    void Describe(Fields& fields) override;

protected:
    void OnCreate() override;

private:
    WindowFactoryPreloadedWindows _preloadedWindows;
    Ref<Transform> _toastsRoot;
    std::unique_ptr<IViewSpawner> _viewSpawner;
};

}  // namespace karvex::ui
