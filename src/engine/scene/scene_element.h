#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/field_layout.h"
#include "base/fields.h"
#include "engine/scene/object.h"

namespace karvex {

class Component;
class SceneObject;
class Transform;

namespace detail {

enum class SearchScope { Self, Children, Parents };

using ComponentTest = bool (*)(Component&);
using ComponentFactory = std::unique_ptr<Component> (*)();

template <class T>
bool IsComponentOf(Component& component) {
    return dynamic_cast<T*>(&component) != nullptr;
}

template <class T>
std::unique_ptr<Component> MakeComponent() {
    FieldLayout::NoteSize<T>();
    return std::make_unique<T>();
}

template <class T>
Ref<T> CastComponent(Component* component) {
    return Ref<T>(dynamic_cast<T*>(component));
}

template <class T>
std::vector<Ref<T>> CastComponents(const std::vector<Component*>& components) {
    std::vector<Ref<T>> result;
    result.reserve(components.size());
    for (Component* component : components) {
        result.push_back(CastComponent<T>(component));
    }
    return result;
}

}  // namespace detail

/// What a scene object and its components have in common: from either, the same look-ups and messages.
/// `T` is a component class or an interface. Results come depth first, in child order, then in component order.
class SceneElement : public Object {
public:
    SceneObject& GetSceneObject() const { return *_sceneObject; }
    Transform& GetTransform() const { return *_sceneTransform; }

    const std::string& Name() const override;
    void SetName(std::string name) override;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    Ref<T> GetComponent() const {
        return First<T>(detail::SearchScope::Self, true);
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return All<T>(detail::SearchScope::Self, true);
    }

    /// The object itself is always searched; inactive descendants only when asked.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        return First<T>(detail::SearchScope::Children, includeInactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return All<T>(detail::SearchScope::Children, includeInactive);
    }

    /// The object itself, then each ancestor; those that are not active in the hierarchy only when asked.
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const {
        return First<T>(detail::SearchScope::Parents, includeInactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const {
        return All<T>(detail::SearchScope::Parents, includeInactive);
    }

    /// On an active object the component is created and enabled inside the call.
    template <class T>
    T& AddComponent() const {
        return static_cast<T&>(Attach(&detail::MakeComponent<T>));
    }
    template <class T>
    T& GetOrAddComponent() const {
        Component* found = FindFirst(&detail::IsComponentOf<T>, detail::SearchScope::Self, true);
        return found ? static_cast<T&>(*found) : AddComponent<T>();
    }
    /// By the name under which the type is registered; throws when there is none.
    Component& AddComponent(std::string_view typeName) const;
    Ref<Component> GetComponent(std::string_view typeName) const;

    /// Calls the described method of that name on every component, enabled or not, of this object if it is active.
    /// Returns whether any had it.
    bool SendMessage(std::string_view method, const MethodArgument& argument = {}) const;
    bool SendMessageUpwards(std::string_view method, const MethodArgument& argument = {}) const;
    bool BroadcastMessage(std::string_view method, const MethodArgument& argument = {}) const;

private:
    friend class SceneRuntime;
    friend class SceneObject;

    template <class T>
    Ref<T> First(detail::SearchScope scope, bool includeInactive) const {
        return detail::CastComponent<T>(FindFirst(&detail::IsComponentOf<T>, scope, includeInactive));
    }
    template <class T>
    std::vector<Ref<T>> All(detail::SearchScope scope, bool includeInactive) const {
        return detail::CastComponents<T>(FindAll(&detail::IsComponentOf<T>, scope, includeInactive));
    }

    Component* FindFirst(detail::ComponentTest test, detail::SearchScope scope, bool includeInactive) const;
    std::vector<Component*> FindAll(detail::ComponentTest test, detail::SearchScope scope, bool includeInactive) const;
    Component& Attach(detail::ComponentFactory factory) const;

    SceneObject* _sceneObject = nullptr;
    Transform* _sceneTransform = nullptr;
};

}  // namespace karvex
