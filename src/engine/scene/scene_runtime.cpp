/*
 * Runs the life of objects and components: building, linking into a hierarchy, waking, starting,
 * updating and stilling. A change of place or activity goes through RefreshActivity, which settles
 * the inherited flags first and then creates, enables or disables the components concerned. An
 * enabled component waits in the start queue, and from its start on sits in the lists of the
 * update phases it uses. Callbacks may change the hierarchy at any point, so the loops work on
 * snapshots or stable slots and test the flags again just before they act.
 */
#include "engine/scene/scene_runtime.h"

#include <algorithm>
#include <array>

#include "base/errors.h"
#include "base/log.h"
#include "engine/scene/global.h"

namespace karvex {

namespace {

Global<SceneRuntime> runtime;

template <class Item>
void MoveToIndex(std::vector<Item*>& items, Item* item, int index) {
    // The index counts places after the removal. Moving a in [a, b, c] to 1 gives [b, a, c]; an
    // index of 9 is clamped to 2, which is the end of the remaining two.
    std::erase(items, item);
    items.insert(items.begin() + std::clamp(index, 0, static_cast<int>(items.size())), item);
}

void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& objects) {
    objects.push_back(&object);
    for (Transform* child : object.GetTransform().ChildPointers()) CollectSubtree(child->GetSceneObject(), objects);
}

}  // namespace

TypeRegistry<ComponentType>& ComponentTypes() {
    static TypeRegistry<ComponentType> types;
    return types;
}

void LogCallbackFailure(const Component& component) {
    // The bare throw raises the current exception again so that Catching can log it. It needs an
    // exception in flight, so this may be called only from inside a catch block; elsewhere the
    // program would terminate.
    Log::Catching([] { throw; }, component.ClassName() + " on " + component.GetTransform().Path());
}

SceneRuntime& SceneRuntime::Get() {
    return *runtime;
}

SceneRuntime::SceneRuntime() {
    // There is an active scene from the start, since ActiveScene dereferences the pointer
    // unchecked.
    _activeScene = &AddScene("Untitled");
}

SceneObject& SceneRuntime::NewObject(std::string name, TransformBlock* block) {
    Transform* transform = nullptr;
    if (block) {
        transform = &block->Take();
    } else {
        TransformBlock& own = TransformBlock::Create(1);
        transform = &own.Take();
        own.Close();
    }
    // The constructor is private and open to this class as a friend, so make_unique could not call
    // it.
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), *transform));
    SceneObject* pointer = object.get();
    _objects.emplace(pointer, std::move(object));
    return *pointer;
}

Component& SceneRuntime::NewComponent(SceneObject& object, detail::ComponentFactory factory) {
    Component& component = *object._components.emplace_back(factory());
    // The new component may want messages that the others ignore, so all contact bits are cleared
    // and the object is asked afresh.
    object._ignoredContacts = 0;
    component._sceneObject = &object;
    component._sceneTransform = &object._transform;
    component._componentFactory = factory;
    // Through the reference, typeid yields the component's actual class. A class that is not
    // registered keeps its default priority.
    if (const ComponentType* type = ComponentTypes().Find(typeid(component))) {
        component._creationPriority = type->priority;
    }
    return component;
}

void SceneRuntime::Link(SceneObject& object, Transform* parent, Scene* scene) {
    if (parent) {
        parent->AppendChild(object._transform);
    } else if (scene) {
        object._scene = scene;
        scene->_roots.push_back(&object);
    }
    object._transform.MarkMoved();
    ++_hierarchyStamp;
}

void SceneRuntime::Unlink(SceneObject& object) {
    if (Transform* parent = object._transform._parent) parent->RemoveChild(object._transform);
    // A child has a null scene here, so the root list is touched for roots alone. The object is
    // then without a place until Link gives it one.
    if (Scene* scene = std::exchange(object._scene, nullptr)) std::erase(scene->_roots, &object);
    ++_hierarchyStamp;
}

const std::vector<std::unique_ptr<Component>>& SceneRuntime::ComponentsOf(const SceneObject& object) {
    return object._components;
}

std::vector<SceneObject*> SceneRuntime::Subtree(SceneObject& root) {
    std::vector<SceneObject*> objects;
    CollectSubtree(root, objects);
    return objects;
}

// Checks everything that can be refused before it changes anything, then moves the object,
// restores its pose, brings activity up to date and tells the components concerned.
void SceneRuntime::Reparent(SceneObject& object, Transform* parent, Scene* scene, bool keepWorldPose) {
    Transform& transform = object._transform;
    Transform* oldParent = transform._parent;
    // Nothing happens to an object being destroyed, to one already under that parent, or to a root
    // already in that scene. A root that goes to another scene does pass, though both parents are
    // null.
    if (object._destroyBegun || (parent == oldParent && (parent || scene == object._scene))) return;
    if (parent && parent->IsChildOf(transform)) {
        throw ArgumentError("Cannot put " + transform.Path() + " under " + parent->Path());
    }
    if (parent && parent->GetSceneObject().IsTemplate() != object.IsTemplate()) {
        throw ArgumentError("Cannot mix a template and a scene: " + transform.Path() + " under " + parent->Path());
    }

    // The world pose depends on the old parent, so it has to be read before the object is
    // unlinked.
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    const Vector3 worldScale = transform.LossyScale();
    Unlink(object);
    Link(object, parent, scene);
    if (keepWorldPose) {
        transform.SetPositionAndRotation(position, rotation);
        transform.SetLossyScale(worldScale);
    }

    // This follows the pose, so that components woken by the move find the object where it will
    // stay.
    RefreshActivity({&object});
    // A root that only changed scenes has no new parent and no parent to tell, so the callbacks
    // below are skipped.
    if (parent == oldParent) return;
    for (SceneObject* moved : Subtree(object)) {
        ForEachCreated(*moved, [](Component& component) { component.OnTransformParentChanged(); });
    }
    NotifyChildrenChanged(oldParent);
    NotifyChildrenChanged(parent);
}

void SceneRuntime::Reorder(Transform& transform, int index) {
    if (index == SiblingIndex(transform)) return;
    if (transform._parent) {
        MoveToIndex(transform._parent->_children, &transform, index);
        // The sibling links follow the order of the child list, so they are renewed once it has
        // changed.
        transform._parent->LinkSiblings();
    } else if (Scene* scene = transform._sceneObject->_scene) {
        MoveToIndex(scene->_roots, transform._sceneObject, index);
    }
    ++_hierarchyStamp;
    NotifyChildrenChanged(transform._parent);
}

// The index is a linear search in the parent's children or the scene's roots. A template's root
// has no siblings and gets 0.
int SceneRuntime::SiblingIndex(const Transform& transform) {
    const auto indexIn = [](const auto& items, const auto* item) {
        return static_cast<int>(std::ranges::find(items, item) - items.begin());
    };
    if (transform._parent) return indexIn(transform._parent->_children, &transform);
    const Scene* scene = transform._sceneObject->_scene;
    return scene ? indexIn(scene->_roots, transform._sceneObject) : 0;
}

void SceneRuntime::NotifyChildrenChanged(Transform* parent) {
    if (!parent) return;
    ForEachCreated(parent->GetSceneObject(), [](Component& component) { component.OnTransformChildrenChanged(); });
}

void SceneRuntime::ForEachCreated(SceneObject& object, FunctionRef<void(Component&)> action) {
    // A snapshot, since the action may add and destroy components; physics sends its contacts through here in every
    // step, so the few components that most objects have are listed without a heap allocation.
    constexpr std::size_t Few = 16;
    std::array<Component*, Few> few;
    std::vector<Component*> many;
    std::size_t count = 0;
    for (const auto& component : object._components) {
        if (!component->_createCalled) continue;
        if (count < Few) {
            few[count] = component.get();
        } else {
            // With 20 created components the first 16 fill the array, the 17th copies these into
            // the vector and joins them, and the last three are appended, so the vector holds all
            // 20 in order.
            if (many.empty()) many.assign(few.begin(), few.end());
            many.push_back(component.get());
        }
        ++count;
    }
    Component* const* created = many.empty() ? few.data() : many.data();
    for (std::size_t index = 0; index < count; ++index) {
        // The flag is read at the moment of the call, because an earlier action may have begun to
        // destroy a component later in the snapshot.
        if (!created[index]->_destroyBegun) CallGuarded(*created[index], action);
    }
}

// Works out the inherited flag from the parent's, or for a root from its being in a scene, and
// collects the components whose object changed. It sends no callbacks, so the hierarchy cannot
// shift during the recursion.
void SceneRuntime::UpdateActiveFlags(SceneObject& object, std::vector<Component*>& woken,
                                     std::vector<Component*>& stilled) {
    const Transform* parent = object._transform._parent;
    const bool placeIsActive = parent ? parent->_sceneObject->_activeInHierarchy : object._scene != nullptr;
    const bool active = placeIsActive && object._activeSelf && !object._destroyBegun;
    // Children depend on this flag and their own, so if it is unchanged they need no visit. An
    // object switched off by itself thus shields its subtree when its parent wakes.
    if (active == object._activeInHierarchy) return;

    object._activeInHierarchy = active;
    for (const auto& component : object._components) (active ? woken : stilled).push_back(component.get());
    for (Transform* child : object._transform._children) UpdateActiveFlags(*child->_sceneObject, woken, stilled);
}

void SceneRuntime::RefreshActivity(const std::vector<SceneObject*>& roots) {
    std::vector<Component*> woken;
    std::vector<Component*> stilled;
    // All flags are final before the first callback, so a callback never sees a hierarchy that is
    // half switched.
    for (SceneObject* root : roots) UpdateActiveFlags(*root, woken, stilled);

    // The routines of all stilled components stop before the first of them gets OnDisable.
    for (Component* component : stilled) component->StopAllRoutines();
    for (Component* component : stilled) Refresh(*component);

    // Within one priority, every component is created before any is enabled.
    std::ranges::stable_sort(woken, std::greater(), &Component::_creationPriority);
    for (auto first = woken.begin(); first != woken.end();) {
        const int priority = (*first)->_creationPriority;
        const auto last = std::find_if(first, woken.end(), [priority](const Component* component) {
            return component->_creationPriority != priority;
        });
        std::for_each(first, last, [](Component* component) { Create(*component); });
        std::for_each(first, last, [this](Component* component) { Refresh(*component); });
        first = last;
    }
}

void SceneRuntime::Create(Component& component) {
    if (component._createCalled || component._destroyBegun || !component._sceneObject->_activeInHierarchy) return;
    // Set before the callback, so a nested refresh cannot create the component twice. An OnCreate
    // that throws is logged and not repeated.
    component._createCalled = true;
    CallGuarded(component, [](Component& created) { created.OnCreate(); });
}

void SceneRuntime::Refresh(Component& component) {
    // OnCreate may disable or destroy the component, so the state is worked out after it. A
    // disabled component on an active object is still created.
    Create(component);
    const bool awake = component._enabledFlag && !component._destroyBegun && component._sceneObject->_activeInHierarchy;
    if (awake == component._awake) return;

    // Stored before the callbacks, so that a callback which toggles the component again is
    // compared with the current state.
    component._awake = awake;
    if (!awake) {
        RemoveFromPhases(component);
        CallGuarded(component, [](Component& disabled) { disabled.OnDisable(); });
        return;
    }
    // A component that has started goes straight back to its phases; otherwise it joins them when
    // RunStarts reaches it.
    if (component._startCalled) {
        JoinPhases(component);
    } else {
        QueueStart(component);
    }
    CallGuarded(component, [](Component& enabled) { enabled.OnEnable(); });
}

void SceneRuntime::Restart(Component& component) {
    // An awake component gets OnStart once more and has no updates until then; one that is not
    // awake is queued when it is next enabled.
    component._startCalled = false;
    RemoveFromPhases(component);
    if (component._awake) QueueStart(component);
}

void SceneRuntime::QueueStart(Component& component) {
    // The flag keeps a component from being queued twice if it is disabled and enabled again
    // before its start.
    if (!std::exchange(component._startQueued, true)) _awaitingStart.emplace_back(&component);
}

void SceneRuntime::RunStarts() {
    // A start may queue more, which run in the same pass.
    for (std::size_t index = 0; index < _awaitingStart.size(); ++index) {
        Component* component = _awaitingStart[index].Get();
        if (!component) continue;
        component->_startQueued = false;
        // A component disabled while it waited is dropped here. Its queued flag is already down,
        // so Refresh can queue it again.
        if (!component->_awake) continue;
        // The started flag and the phase slots are set before OnStart, so a component that
        // disables itself there is taken out of its phases again.
        component->_startCalled = true;
        JoinPhases(*component);
        CallGuarded(*component, [](Component& started) { started.OnStart(); });
    }
    _awaitingStart.clear();
}

void SceneRuntime::JoinPhases(Component& component) {
    for (int phase = 0; phase < UpdatePhaseCount; ++phase) {
        // Each phase has its bit: 1 for FixedUpdate, 2 for Update, 4 for LateUpdate. A mask of 5
        // therefore joins Update alone.
        if ((component._unusedPhases & (1 << phase)) != 0) continue;
        std::vector<Component*>& components = _phaseLists[phase].components;
        component._phaseSlots[phase] = static_cast<std::int32_t>(components.size());
        components.push_back(&component);
    }
}

void SceneRuntime::RemoveFromPhase(Component& component, int phase) {
    const std::int32_t slot = std::exchange(component._phaseSlots[phase], -1);
    if (slot < 0) return;
    // The slot is emptied, not erased, because RunPhase may be walking this list and the other
    // components' slots must stay right. A slot of -1 means the component is not in the list.
    _phaseLists[phase].components[slot] = nullptr;
    _phaseLists[phase].hasGaps = true;
}

void SceneRuntime::RemoveFromPhases(Component& component) {
    for (int phase = 0; phase < UpdatePhaseCount; ++phase) RemoveFromPhase(component, phase);
}

void SceneRuntime::LeavePhase(Component& component, UpdatePhase phase) {
    // The bit outlasts disabling, so JoinPhases passes over this phase when the component is
    // enabled again.
    component._unusedPhases |= 1 << phase;
    RemoveFromPhase(component, phase);
}

template <class Callback>
void SceneRuntime::RunPhase(UpdatePhase phase, Callback callback) {
    RunStarts();
    PhaseList& list = _phaseLists[phase];
    // The count is fixed beforehand, so a component that joins during the pass has its first call
    // in the next one. Slots emptied on the way are skipped.
    const std::size_t count = list.components.size();
    for (std::size_t index = 0; index < count; ++index) {
        if (Component* component = list.components[index]) CallGuarded(*component, callback);
    }

    if (!std::exchange(list.hasGaps, false)) return;
    // Gaps are closed once the walk is over, and the slots are numbered anew: in [A, null, C], C
    // moves from slot 2 to 1.
    std::erase(list.components, nullptr);
    std::int32_t slot = 0;
    for (Component* component : list.components) component->_phaseSlots[phase] = slot++;
}

void SceneRuntime::RunFixedUpdates() {
    RunPhase(FixedUpdate, [](Component& component) { component.OnFixedUpdate(); });
}

void SceneRuntime::RunUpdates() {
    RunPhase(Update, [](Component& component) { component.OnUpdate(); });
}

void SceneRuntime::RunLateUpdates() {
    RunPhase(LateUpdate, [](Component& component) { component.OnLateUpdate(); });
    // What a late update made is drawn this frame, so it starts this frame too.
    RunStarts();
}

void SceneRuntime::SendToAll(FunctionRef<void(Component&)> action) {
    std::vector<SceneObject*> objects;
    // All objects are listed before the first callback, and activity is tested at each one's turn,
    // so an object switched off by an earlier callback is passed over.
    for (SceneObject* root : AllRoots()) CollectSubtree(*root, objects);
    for (SceneObject* object : objects) {
        if (object->_activeInHierarchy) ForEachCreated(*object, action);
    }
}

void SceneRuntime::SendPause(bool paused) {
    SendToAll([paused](Component& component) { component.OnApplicationPause(paused); });
}

void SceneRuntime::SendFocus(bool focused) {
    SendToAll([focused](Component& component) { component.OnApplicationFocus(focused); });
}

void SceneRuntime::SendLowMemory() {
    SendToAll([](Component& component) { component.OnLowMemory(); });
}

void SceneRuntime::SendQuit() {
    SendToAll([](Component& component) { component.OnApplicationQuit(); });
}

}  // namespace karvex
