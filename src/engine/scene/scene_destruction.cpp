/*
 * Takes objects out of the scene in stages: callbacks run first, then references empty, and the
 * memory waits in a list until FreeDestroyed clears it. Delayed requests wait in a list of their
 * own, which RunDestruction works through, while DestroyNow acts inside the call and chooses the
 * path by the kind of object. A flag on objects and components whose destruction has begun turns
 * away a further request for them. Assets go to their store instead.
 */
#include <algorithm>

#include "base/errors.h"
#include "base/log.h"
#include "engine/content/asset_store.h"
#include "engine/scene/frame_clock.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

void SceneRuntime::DestroyLater(Object& object, float delay) {
    // Asked at time 12.5 with a delay of 2, the object is due at 14.5 and goes in the first pass
    // whose time, plus the tolerance, reaches that.
    _awaitingDestruction.push_back({&object, FrameClock::Get().time + delay});
}

void SceneRuntime::DestroyNow(Object& object) {
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        DestroyObjects({sceneObject});
    } else if (auto* transform = dynamic_cast<Transform*>(&object)) {
        Log::Error("A transform cannot be destroyed without its object: {}", transform->Path());
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponent(*component);
    } else {
        AssetStore::Get().Destroy(dynamic_cast<Asset&>(object));
    }
}

void SceneRuntime::RunDestruction() {
    const double now = FrameClock::Get().time + FrameClock::Tolerance;
    // Destroying may ask for more, which goes in the same pass.
    for (std::size_t index = 0; index < _awaitingDestruction.size(); ++index) {
        if (_awaitingDestruction[index].due > now) continue;
        // The entry is emptied before the call and reached by index, because a callback may add
        // requests and so move the list's storage.
        if (const Ref<Object> object = std::exchange(_awaitingDestruction[index].object, nullptr)) DestroyNow(*object);
    }
    // Drops the entries just handled, and those whose object was destroyed in another way while it
    // waited.
    std::erase_if(_awaitingDestruction, [](const PendingDestruction& pending) { return !pending.object; });
    FreeDestroyed();
}

void SceneRuntime::DestroyObjects(std::vector<SceneObject*> roots) {
    std::erase_if(roots, [](const SceneObject* root) { return root->_destroyBegun; });
    // Marked before anything else runs, so that a nested request for the same root is dropped
    // above.
    for (SceneObject* root : roots) root->_destroyBegun = true;
    RefreshActivity(roots);

    // Every callback runs before any reference empties, so that they can still reach one another.
    for (SceneObject* root : roots) {
        const std::vector<SceneObject*> objects = Subtree(*root);
        for (SceneObject* object : objects) object->_destroyBegun = true;
        for (SceneObject* object : objects) {
            ForEachCreated(*object, [this](Component& component) { SendDestroy(component); });
        }
    }
    for (SceneObject* root : roots) Release(*root);
}

void SceneRuntime::Release(SceneObject& root) {
    // Read before Unlink detaches the root, for the notification at the end.
    Transform* parent = root._transform._parent;
    Unlink(root);
    for (SceneObject* object : Subtree(root)) {
        // A callback may have moved a live object in here, or destroyed an ancestor that has released this one.
        object->_destroyBegun = true;
        ForEachCreated(*object, [this](Component& component) { SendDestroy(component); });
        auto owned = _objects.extract(object);
        if (!owned) continue;
        // The components and the transform are owned by the object, so Bury, which empties only
        // references to the object itself, would miss them.
        for (const auto& component : object->_components) component->ExpireReferences();
        object->_transform.ExpireReferences();
        Bury(std::move(owned.mapped()));
    }
    NotifyChildrenChanged(parent);
}

void SceneRuntime::SendDestroy(Component& component) {
    // Set first, so that a call to DestroyComponent from the callback returns at once. Routines
    // are stopped again at the end because OnDestroy may start new ones.
    component._destroyBegun = true;
    component.StopAllRoutines();
    Refresh(component);
    if (component._createCalled) CallGuarded(component, [](Component& destroyed) { destroyed.OnDestroy(); });
    component.StopAllRoutines();
}

void SceneRuntime::DestroyComponent(Component& component) {
    if (component._destroyBegun) return;
    SendDestroy(component);
    auto& components = component._sceneObject->_components;
    // Looked up only after the callback, which may have added or removed components.
    const auto place = std::ranges::find(components, &component, &std::unique_ptr<Component>::get);
    Bury(std::move(*place));
    components.erase(place);
}

void SceneRuntime::Bury(std::unique_ptr<Object> object) {
    object->ExpireReferences();
    _destroyed.push_back(std::move(object));
}

// Must not run while a destruction is still under way, since that works with plain pointers to
// buried objects. Each batch leaves the member before it is cleared, so what a destructor buries
// lands in a fresh list for the next round.
void SceneRuntime::FreeDestroyed() {
    // A destructor may destroy something else.
    while (!_destroyed.empty()) std::exchange(_destroyed, {}).clear();
}

void SceneRuntime::EmptyScene(Scene& scene) {
    // What the dying objects leave behind goes too, unless they would go on for ever.
    constexpr int MostRounds = 8;
    for (int round = 0; round < MostRounds && !scene._roots.empty(); ++round) DestroyObjects(scene._roots);
    // Release does not ask whether destruction has begun, so it also takes roots that
    // DestroyObjects passes over. It works on a copy because unlinking changes the scene's own
    // list.
    for (SceneObject* root : std::vector(scene._roots)) Release(*root);
}

void SceneRuntime::DestroyEverything() {
    for (std::size_t index = 0; index < _scenes.size(); ++index) EmptyScene(*_scenes[index]);
    EmptyScene(_persistentScene);
    EmptyScene(*_activeScene);

    // Objects still held after the scenes are empty. They are gathered first, because destroying
    // takes entries out of the map, and only those without a parent, because descendants go along.
    std::vector<SceneObject*> templates;
    for (const auto& [object, owner] : _objects) {
        if (!object->_transform._parent) templates.push_back(object);
    }
    DestroyObjects(std::move(templates));
    FreeDestroyed();
}

}  // namespace karvex
