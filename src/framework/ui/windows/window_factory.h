#pragma once

#include <memory>
#include <string>

#include "framework/ui/windows/view_factory.h"
#include "framework/ui/windows/window_view.h"

namespace karvex::ui {

/// Where a scene's screens get their windows: `windows.Get<TopBarView>()`. Each template has one instance, which
/// starts hidden.
///
/// There is no accessor per window, nor a record of the windows a scene places: the view class is the key, as for
/// popups, and it names its own template (its `TemplateName`, or
/// else its class name). `Get<T>()` answers the window that the scene has placed here or else the cached one made
/// from the template, `GetLazy<T>()` the lazy reference to it, `GetOrCreateChildWindow<T>()` the cached one under a
/// parent that the first caller chooses, `CreateWindow<T>()` a new one each time (the loading widgets), and
/// `GetOrCreateView<T>()` a plain view, cached or not. `Get` is the factory's get-or-create of a window by name; it
/// takes no choice of canvas, since the widgets and the engine's canvas are one toolkit here and share one root. The
/// name comes after the parent in the child and new-instance forms because it defaults to the view's own.
class WindowFactory : public ViewFactory {
public:
    /// The one that the scene has placed, or else one made from the template.
    template <class T>
    Ref<T> Get(const std::string& name = TemplateNameOf<T>()) {
        return GetPreloaded<T>(name);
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
    Ref<Transform> _toastsRoot;
    std::unique_ptr<IViewSpawner> _viewSpawner;
};

}  // namespace karvex::ui
