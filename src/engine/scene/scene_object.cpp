/*
 * Makes scene objects, finds them and changes their layer, tag lookups and activity. The searches
 * share one walk over the roots of the loaded and persistent scenes, and filter by the inherited
 * active flag that SceneRuntime keeps. Changes to place or activity are passed to SceneRuntime,
 * which sends the callbacks inside the same call.
 */
#include "engine/scene/scene_object.h"

#include "base/errors.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

namespace {

// Goes root by root and lists a parent before its children, so the first match follows hierarchy
// order, not age.
std::vector<Ref<SceneObject>> ObjectsWhere(FunctionRef<bool(const SceneObject&)> matches) {
    std::vector<Ref<SceneObject>> found;
    for (SceneObject* root : SceneRuntime::Get().AllRoots()) {
        for (SceneObject* object : SceneRuntime::Subtree(*root)) {
            if (matches(*object)) found.emplace_back(object);
        }
    }
    return found;
}

Ref<SceneObject> FirstOrNone(const std::vector<Ref<SceneObject>>& objects) {
    return objects.empty() ? nullptr : objects.front();
}

}  // namespace

// Object and transform each hold the same pair of pointers, so code that has either one reaches
// the other without a search.
SceneObject::SceneObject(std::string name, Transform& transform) : _name(std::move(name)), _transform(transform) {
    _sceneObject = _transform._sceneObject = this;
    _sceneTransform = _transform._sceneTransform = &_transform;
}

SceneObject::~SceneObject() {
    // The components may still read the transform as they go.
    _components.clear();
    TransformBlock::Destroy(_transform);
}

SceneObject& SceneObject::Create(std::string name, const Ref<Transform>& parent) {
    SceneRuntime& runtime = SceneRuntime::Get();
    SceneObject& object = runtime.NewObject(std::move(name));
    // The layer is taken over before the object is linked and activated; it is a copy, so a later
    // change of the parent's layer does not follow.
    if (parent) object._layer = parent->GetSceneObject()._layer;
    runtime.Link(object, parent.Get(), &runtime.ActiveScene());
    // The inherited flag starts as false, and this raises it. Under an inactive parent it stays
    // false.
    runtime.RefreshActivity({&object});
    runtime.NotifyChildrenChanged(parent.Get());
    return object;
}

SceneObject& SceneObject::Create(std::string name, Transform& parent) {
    return Create(std::move(name), &parent);
}

Ref<SceneObject> SceneObject::Find(std::string_view nameOrPath) {
    return FirstOrNone(ObjectsWhere([nameOrPath](const SceneObject& object) {
        return object._activeInHierarchy && object._transform.HasPathEnding(nameOrPath);
    }));
}

Ref<SceneObject> SceneObject::FindWithTag(std::string_view tag) {
    return FirstOrNone(FindAllWithTag(tag));
}

std::vector<Ref<SceneObject>> SceneObject::FindAllWithTag(std::string_view tag) {
    return ObjectsWhere([tag](const SceneObject& object) { return object._activeInHierarchy && object._tag == tag; });
}

std::vector<Ref<SceneObject>> SceneObject::FindAllOnLayer(int layer) {
    return ObjectsWhere(
        [layer](const SceneObject& object) { return object._activeInHierarchy && object._layer == layer; });
}

std::vector<Ref<SceneObject>> SceneObject::All(bool includeInactive) {
    return ObjectsWhere(
        [includeInactive](const SceneObject& object) { return includeInactive || object._activeInHierarchy; });
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count) throw OutOfRangeError("There is no layer " + std::to_string(layer));
    // The new layer is stored first, so the watchers read the new value. Without a change or a
    // watcher nothing else is done.
    if (std::exchange(_layer, layer) == layer || !_transform._node._firstWatcher) return;
    for (TransformWatcher* watcher = _transform._node._firstWatcher; watcher; watcher = watcher->_nextWatcher) {
        watcher->OnLayerChanged();
    }
    // Colliders wait by layer, so their watchers must hear of it, also when the pose is out of date already.
    _transform.RefreshWorld();
    _transform.MarkMoved();
}

void SceneObject::SetLayerRecursively(int layer) {
    for (SceneObject* object : SceneRuntime::Subtree(*this)) object->SetLayer(layer);
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(_activeSelf, active) != active) SceneRuntime::Get().RefreshActivity({this});
}

Scene* SceneObject::GetScenePointer() const {
    // Children have no scene pointer of their own, so the root answers for them; a null there is
    // what makes the whole hierarchy a template.
    return GetTransform().Root().GetSceneObject()._scene;
}

Ref<Scene> SceneObject::GetScene() const {
    return GetScenePointer();
}

void SceneObject::KeepAcrossScenes() {
    Scenes::MoveToScene(_transform.Root().GetSceneObject(), Scenes::Persistent());
}

void SceneObject::ForEachComponent(FunctionRef<void(Component&)> action) {
    SceneRuntime::ForEachCreated(*this, action);
}

void SceneObject::ForEachContactListener(ContactMessage message, FunctionRef<void(Component&)> action) {
    const auto bit = static_cast<std::uint8_t>(message);
    if ((_ignoredContacts & bit) != 0) return;
    // The action may destroy this object, so its members are read again only if the reference
    // still holds.
    const Ref<SceneObject> self(this);
    SceneRuntime::ForEachCreated(*this, action);
    if (!self) return;
    // This asks every component, also those not yet created, which the call above passed over. A
    // single one that does not ignore the message keeps the bit clear; with no components the bit
    // is set at once, and NewComponent clears it again.
    for (const auto& component : _components) {
        if (!component->IgnoresContact(message)) return;
    }
    _ignoredContacts |= bit;
}

}  // namespace karvex
