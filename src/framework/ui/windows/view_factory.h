#pragma once

#include <map>
#include <string>
#include <string_view>
#include <typeinfo>

#include "base/guard.h"
#include "base/signal.h"
#include "base/type_name.h"
#include "engine/scene/scene_object.h"
#include "framework/core/assets/local_asset_bundle.h"
#include "framework/ui/windows/lazy_view.h"

namespace karvex::ui {

/// A view's template: its `static constexpr std::string_view TemplateName`, or else the name of its class.
template <class T>
std::string TemplateNameOf() {
    if constexpr (requires { T::TemplateName; }) {
        return std::string(T::TemplateName);
    } else {
        return TypeName<T>();
    }
}

/// Instantiates templates that features have obtained themselves.
class IViewSpawner {
public:
    virtual ~IViewSpawner() = default;

    virtual Ref<SceneObject> InstantiateView(const Ref<SceneObject>& viewTemplate) = 0;

    /// The component T of the instance. A virtual operation cannot be a template, so this typed form asks the plain
    /// one.
    template <class T>
    Ref<T> InstantiateView(const Ref<SceneObject>& viewTemplate) {
        return InstantiateView(viewTemplate)->template GetComponent<T>();
    }
};

/// A copy of the template under the parent. A window's copy starts hidden, whatever the template's state.
SceneObject& InstantiateHidden(const Ref<SceneObject>& viewTemplate, Transform& parent);

/// Makes a new instance of the template at every call, and keeps none of them.
class ViewSpawner : public IViewSpawner {
public:
    explicit ViewSpawner(Transform& root) : _root(&root) {}

    Ref<SceneObject> InstantiateView(const Ref<SceneObject>& viewTemplate) override;
    using IViewSpawner::InstantiateView;

private:
    Ref<Transform> _root;
};

/// What the window and popup factories share. They make views as their own children, and never show them. Templates
/// come from the local bundle that the scene sets on each factory (`windowTemplates`, `popupTemplates`); a missing
/// template, or one that is not a scene object, throws `MissingReferenceError`, naming it, since every caller goes on
/// to use the view it asked for.
class ViewFactory : public Component {
public:
    /// Each window made from a template, still hidden, once it has been hooked up.
    Signal<SceneObject&> WindowCreated;

    /// Any component, as active as its template is. The first caller decides the parent of a cached view.
    template <class T>
    Ref<T> GetOrCreateView(const std::string& name = TemplateNameOf<T>(), const Ref<Transform>& parent = {},
                           bool doCache = true) {
        return View(name, parent, doCache).template GetComponent<T>();
    }

    /// The child that the scene has placed here, by its name or else its exact class; empty when there is none.
    template <class T>
    Ref<T> FindPreloaded(const std::string& name = TemplateNameOf<T>()) const {
        const Ref<SceneObject> placed = FindPlaced(name, name == TemplateNameOf<T>() ? &typeid(T) : nullptr);
        return placed ? placed->template GetComponent<T>() : nullptr;
    }

    /// The same, but made once from its template when the scene has placed none: how a popup is had by its class, in
    /// place of a named getter for each. The window factory answers its preloaded windows from its own record instead,
    /// and makes none of them.
    template <class T>
    Ref<T> GetPreloaded(const std::string& name = TemplateNameOf<T>()) {
        const Ref<T> placed = FindPreloaded<T>(name);
        return placed ? placed : Single(name, {}).template GetComponent<T>();
    }

protected:
    /// Hooks up a new window, which is still hidden.
    virtual void OnWindowCreated(SceneObject& /*window*/) {}

    SceneObject& CreateHidden(const Ref<SceneObject>& viewTemplate, const Ref<Transform>& parent);
    /// The one hidden-at-first instance of that template.
    SceneObject& Single(const std::string& name, const Ref<Transform>& parent);
    Ref<SceneObject> LoadTemplate(const std::string& name) const;

    /// Set by each factory from its own setting.
    Ref<core::LocalAssetBundle> _templates;

private:
    SceneObject& View(const std::string& name, const Ref<Transform>& parent, bool doCache);
    Ref<SceneObject> FindPlaced(const std::string& name, const std::type_info* type) const;

    std::map<std::string, Ref<SceneObject>> _cachedWindows;
    std::map<std::string, Ref<SceneObject>> _cachedViews;
};

}  // namespace karvex::ui
