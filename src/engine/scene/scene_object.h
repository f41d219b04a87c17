#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/function_ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace karvex {

class Scene;

/// A named node of a scene or of a template, with a transform and components.
class SceneObject final : public SceneElement {
public:
    /// A new active object: a root of the active scene, or the last child of `parent` at its origin and on its layer.
    static SceneObject& Create(std::string name = "SceneObject", const Ref<Transform>& parent = {});
    static SceneObject& Create(std::string name, Transform& parent);

    /// The first active object of that name, or at the end of that path ("Hud/Ammo"; a leading "/" means a root).
    static Ref<SceneObject> Find(std::string_view nameOrPath);
    static Ref<SceneObject> FindWithTag(std::string_view tag);
    static std::vector<Ref<SceneObject>> FindAllWithTag(std::string_view tag);
    static std::vector<Ref<SceneObject>> FindAllOnLayer(int layer);
    static std::vector<Ref<SceneObject>> All(bool includeInactive = false);

    ~SceneObject() override;

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) override { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Creates, enables and disables inside the call.
    void SetActive(bool active);

    /// A promise that the object never moves, which lets drawing and physics batch it.
    bool IsStatic() const { return _static; }
    void SetStatic(bool isStatic) { _static = isStatic; }
    /// Marks housekeeping objects, which listings for people leave out.
    bool IsHidden() const { return _hidden; }
    void SetHidden(bool hidden) { _hidden = hidden; }

    /// Templates are in no scene and get no callbacks; they are there to be instantiated.
    bool IsTemplate() const { return GetScenePointer() == nullptr; }
    Ref<Scene> GetScene() const;
    /// Moves the object's whole hierarchy to the scene that no load unloads.
    void KeepAcrossScenes();

    /// Calls `action` on each created component, enabled or not, logging what it throws. It may destroy anything.
    void ForEachComponent(FunctionRef<void(Component&)> action);
    /// `ForEachComponent` for one of physics' messages, which passes the object by once every component on it has
    /// shown that it has no use for the message, until it gains another component.
    void ForEachContactListener(ContactMessage message, FunctionRef<void(Component&)> action);

private:
    friend class SceneRuntime;

    SceneObject(std::string name, Transform& transform);

    Scene* GetScenePointer() const;

    std::string _name;
    std::string _tag = "Untagged";
    /// In its block, beside those copied with it.
    Transform& _transform;
    std::vector<std::unique_ptr<Component>> _components;
    /// Set on roots only.
    Scene* _scene = nullptr;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _static = false;
    bool _hidden = false;
    bool _destroyBegun = false;
    /// The messages that no component here has a use for.
    std::uint8_t _ignoredContacts = 0;
};

namespace detail {

struct Placement {
    Transform* parent = nullptr;
    bool keepWorldPose = false;
    const Vector3* position = nullptr;
    const Quaternion* rotation = nullptr;
};

Object& Instantiate(const Object& original, const Placement& placement);
Component* FindInScenes(ComponentTest test, bool includeInactive);
std::vector<Component*> FindAllInScenes(ComponentTest test, bool includeInactive);

}  // namespace detail

/// Copies a template, a live object or an asset, and names the copy "<name>(Clone)". Given a component, it copies the
/// component's object and returns the copy's component. Under a parent the original's local pose is kept, unless
/// `keepWorldPose` is set.
template <class T>
Ref<T> Instantiate(const Ref<T>& original, const Ref<Transform>& parent = {}, bool keepWorldPose = false) {
    return Ref<T>(static_cast<T*>(&detail::Instantiate(*original, {parent.Get(), keepWorldPose})));
}

template <class T>
Ref<T> Instantiate(const Ref<T>& original, Transform& parent, bool keepWorldPose = false) {
    return Ref<T>(static_cast<T*>(&detail::Instantiate(*original, {&parent, keepWorldPose})));
}

/// The copy is at that world position and rotation before its components are created.
template <class T>
Ref<T> Instantiate(const Ref<T>& original, const Vector3& position, const Quaternion& rotation,
                   const Ref<Transform>& parent = {}) {
    return Ref<T>(static_cast<T*>(&detail::Instantiate(*original, {parent.Get(), false, &position, &rotation})));
}

/// The first component of that class or interface in the loaded scenes.
template <class T>
Ref<T> FindObjectOfType(bool includeInactive = false) {
    return detail::CastComponent<T>(detail::FindInScenes(&detail::IsComponentOf<T>, includeInactive));
}

template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) {
    return detail::CastComponents<T>(detail::FindAllInScenes(&detail::IsComponentOf<T>, includeInactive));
}

}  // namespace karvex
