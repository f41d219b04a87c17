/*
 * Reuses instances of templates and spreads the work of returning them over frames. An instance
 * moves from `_pool` (idle) to `_instances` (in use) in `Instantiate`, and back in
 * `DestroyImmediate`. `Destroy` only notes a delay in `_objectsToDestroy`; `Process` counts it
 * down, sends due instances back, restarts the components of reused ones and works through the two
 * collider queues, so nothing given to `Destroy` comes back unless `Process` is called. Poolable
 * components learn of their pool when the instance is made and are reset when it is put away.
 * `TemplateSpawner` is such a component, and nests one pooled object inside another.
 */
#include "framework/core/pools/scene_object_pool.h"

#include <algorithm>

#include "base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/time.h"
#include "framework/core/tasks/task.h"

namespace karvex::core {

KARVEX_COMPONENT(TemplateSpawner);

namespace {

using Poolables = std::vector<Ref<SceneObjectPool::IPoolable>>;

constexpr int CollidersPerProcess = 2;

class PlainObjectManager : public IEngineObjectManager {
public:
    Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, Vector3 position, Quaternion rotation) override {
        // The qualified name reaches the engine's function; without it this method would call
        // itself without end.
        return karvex::Instantiate(original, position, rotation);
    }

    void Destroy(const Ref<Object>& object, float delay) override { karvex::Destroy(object, delay); }
};

/// Visits the nodes that have poolable components, each with the template's node at the same child indices.
void RecursePoolables(SceneObject& node, SceneObject& original,
                      FunctionRef<void(SceneObject&, const Poolables&, SceneObject&)> visit) {
    const Poolables poolables = node.GetComponents<SceneObjectPool::IPoolable>();
    if (!poolables.empty()) visit(node, poolables, original);
    const Transform& own = node.GetTransform();
    const Transform& model = original.GetTransform();
    // Stops at the shorter of the two child lists, because an instance may have gained or lost
    // children since it was made. With 3 children against the template's 2, the third is not
    // visited, as it has no counterpart to be reset from.
    for (int index = 0; index < own.ChildCount() && index < model.ChildCount(); ++index) {
        RecursePoolables(own.GetChild(index).GetSceneObject(), model.GetChild(index).GetSceneObject(), visit);
    }
}

SceneObject& RequireSceneObject(const Ref<Object>& object) {
    auto* sceneObject = object.As<SceneObject>();
    if (!sceneObject) throw NotSupportedError("The pool only supports destroying scene objects");
    return *sceneObject;
}

std::string NameOf(const Ref<SceneObject>& object) {
    return object ? object->Name() : "(destroyed)";
}

}  // namespace

IEngineObjectManager& EngineObjectManager::Default() {
    static PlainObjectManager manager;
    return manager;
}

void PoolPrepareEntry::Describe(Fields& fields) {
    fields.Required("_template", _template);
    fields("_count", _count);
}

SceneObjectPool::SceneObjectPool(Ref<SceneObject> defaultParent, bool useCollidersQueues)
    : _defaultParent(std::move(defaultParent)), _useCollidersQueues(useCollidersQueues) {}

void SceneObjectPool::RequireUsable() const {
    if (_isDisposed) throw ObjectDisposedError("Framework.SceneObjectPool");
}

void SceneObjectPool::PreparePool(const Ref<SceneElement>& original, int amount) {
    RequireUsable();
    SceneObject& model = original->GetSceneObject();
    for (int made = 0; made < amount; ++made) {
        const Transform& place = model.GetTransform();
        const Ref<SceneObject> instance = EngineInstantiate(&model, place.Position(), place.Rotation());
        if (_useCollidersQueues) {
            // `PutAway` looks for a collider only on nodes with poolable components, so the others
            // are switched off here. They are switched on again, a few at a time, once `Reuse`
            // queues the instance.
            for (const auto& collider : instance->GetComponentsInChildren<Collider>(true)) collider->SetEnabled(false);
        }
        PutAway(*instance, model);
        _pool[&model].emplace_back(instance);
    }
}

void SceneObjectPool::PreparePool(const std::vector<PoolPrepareEntry>& entries) {
    for (const PoolPrepareEntry& entry : entries) PreparePool(entry.Template(), entry.Count());
}

Ref<SceneObject> SceneObjectPool::EngineInstantiate(const Ref<SceneObject>& original, Vector3 position,
                                                    Quaternion rotation) {
    // Qualified to make a real copy through the engine; the pool's own `Instantiate` leads back
    // here.
    const Ref<SceneObject> instance = karvex::Instantiate(original, position, rotation);
    if (_defaultParent) instance->GetTransform().SetParent(_defaultParent->GetTransform());
    // Stays listed until the first return, so a prepared instance still counts as new when it is
    // first handed out.
    _newObjects.insert(instance);
    RecursePoolables(*instance, *original, [this](SceneObject&, const Poolables& poolables, SceneObject&) {
        for (const auto& poolable : poolables) poolable->SetPool(*this);
    });
    return instance;
}

Ref<SceneObject> SceneObjectPool::TakeIdle(const Ref<SceneObject>& original) {
    if (!_pool.contains(original)) return nullptr;
    std::vector<Ref<SceneObject>>& idle = _pool[original];
    Ref<SceneObject> instance;
    // Idle instances go with their scene.
    for (; !instance && !idle.empty(); idle.pop_back()) instance = idle.back();
    // A list that has run empty must go, since `Contains` takes the presence of the key to mean
    // that there are idle instances.
    if (idle.empty()) _pool.erase(original);
    return instance;
}

Ref<SceneObject> SceneObjectPool::Instantiate(const Ref<SceneObject>& original) {
    return Instantiate(original, original->GetTransform().Position(), original->GetTransform().Rotation());
}

Ref<SceneObject> SceneObjectPool::Instantiate(const Ref<SceneObject>& original, Vector3 position, Quaternion rotation) {
    RequireUsable();
    Ref<SceneObject> instance = TakeIdle(original);
    if (instance) {
        // A return that an earlier user asked for after giving it back must not take it from this one.
        _objectsToDestroy.erase(instance);
        instance->GetTransform().SetPositionAndRotation(position, rotation);
        Reuse(*instance, *original);
    } else {
        instance = EngineInstantiate(original, position, rotation);
    }
    _instances[instance] = original;
    return instance;
}

void SceneObjectPool::Reuse(SceneObject& instance, SceneObject& original) {
    instance.SetHidden(false);
    instance.SetActive(true);
    // An instance that was only prepared has not had its first start, which the engine runs by
    // itself; queueing it as well would ask for a second one. Only an instance that has been
    // returned before needs its poolable nodes restarted.
    if (!_newObjects.contains(&instance)) {
        RecursePoolables(instance, original, [this](SceneObject& node, const Poolables&, SceneObject&) {
            _objectsToRestart.emplace_back(&node);
        });
    }
    if (_useCollidersQueues) QueueColliders(_activationQueue, instance);
}

void SceneObjectPool::PutAway(SceneObject& instance, SceneObject& original) {
    instance.SetActive(false);
    RecursePoolables(instance, original, [this](SceneObject& node, const Poolables& poolables, SceneObject& model) {
        for (const auto& poolable : poolables) poolable->PoolReset(model);
        const Ref<Collider> collider = _useCollidersQueues ? node.GetComponent<Collider>() : nullptr;
        if (collider) collider->SetEnabled(false);
    });
    // The engine's one flag for housekeeping objects keeps idle instances out of listings of the scene.
    instance.SetHidden(true);
}

void SceneObjectPool::Destroy(const Ref<Object>& object, float delay) {
    if (!object) return;
    SceneObject& instance = RequireSceneObject(object);
    if (_isDisposed) {
        karvex::Destroy(instance, delay);
    } else {
        // Even a delay of 0 waits for `Process`, and a second call replaces the delay of the
        // first. Whether the pool made the object is not checked until `DestroyImmediate` takes it
        // back.
        _objectsToDestroy[&instance] = delay;
    }
}

void SceneObjectPool::DestroyImmediate(const Ref<Object>& object) {
    if (!object) return;
    const Ref<SceneObject> instance = &RequireSceneObject(object);
    if (_isDisposed) return karvex::DestroyImmediate(object);
    // An engine object's text is its name.
    if (!_instances.contains(instance)) throw ArgumentError(instance->Name() + " wasn't created with the pool");

    // The template is copied out before its entry is erased. With the entry gone, a second return
    // of the same instance throws instead of putting it on the idle stack twice, where two users
    // could get it.
    const Ref<SceneObject> original = _instances[instance];
    _instances.erase(instance);
    _newObjects.erase(instance);
    // A delay that is still running, or colliders still being switched off, would take it from its next user.
    _objectsToDestroy.erase(instance);
    DropQueued(_deactivationQueue, *instance);
    DropQueued(_activationQueue, *instance);
    // An instance whose template is gone could never be handed out again.
    if (!original) return karvex::DestroyImmediate(object);
    PutAway(*instance, *original);
    instance->GetTransform().SetParent(_defaultParent ? &_defaultParent->GetTransform() : nullptr);
    _pool[original].emplace_back(instance);
}

void SceneObjectPool::Process() {
    RequireUsable();
    // Returns come first, so an instance that falls due now has its first colliders switched off
    // in this same call.
    ReturnDue();
    RunRestarts();
    ProcessColliders(_deactivationQueue, false);
    ProcessColliders(_activationQueue, true);
}

void SceneObjectPool::ReturnDue() {
    if (_objectsToDestroy.empty()) return;
    // Those that are due are listed apart first: returning them changes the map being walked.
    const float deltaTime = Time::DeltaTime();
    _tempObjectsToRemove.clear();
    _tempObjectsToTimeout.clear();
    for (const auto& [instance, remaining] : _objectsToDestroy) {
        // The current frame is counted before the test: a delay of 0.05 with frames of 0.02 leaves
        // 0.03, then 0.01, and the instance is due in the third `Process`.
        if (remaining - deltaTime <= 0) {
            _tempObjectsToRemove.push_back(instance);
        } else {
            _tempObjectsToTimeout[instance] = remaining - deltaTime;
        }
    }
    for (const auto& [instance, remaining] : _tempObjectsToTimeout) _objectsToDestroy[instance] = remaining;
    for (const Ref<SceneObject>& instance : _tempObjectsToRemove) {
        // Erased before the return, during which `PoolReset` may call `Destroy` on nested
        // instances. Those are added to the map, not to the list being walked, and so wait for the
        // next `Process`.
        _objectsToDestroy.erase(instance);
        if (!instance) {
            // Destroyed by someone else while its delay ran: there is nothing to take back, and it would otherwise
            // stay listed as handed out for good.
            _instances.erase(instance);
        } else if (IsQueued(_deactivationQueue, *instance)) {
            // Already on its way back.
        } else if (!_useCollidersQueues || !QueueColliders(_deactivationQueue, *instance)) {
            DestroyImmediate(instance);
        }
    }
}

// The engine runs a component's start only in its own start pass, never on request, so a reused node starts again
// there, before its next update, rather than inside this call.
// A node queued for a restart may have been destroyed before the pass comes.
void SceneObjectPool::RunRestarts() {
    // Each node is taken off before its components are touched, and the loop ends only when the
    // queue is empty.
    while (!_objectsToRestart.empty()) {
        const Ref<SceneObject> node = _objectsToRestart.front();
        _objectsToRestart.pop_front();
        if (node) node->ForEachComponent([](Component& component) { component.RestartOnNextUpdate(); });
    }
}

bool SceneObjectPool::QueueColliders(ColliderQueue& queue, SceneObject& object) {
    std::vector<Ref<Collider>> colliders = object.GetComponentsInChildren<Collider>(true);
    if (colliders.empty()) return false;
    queue.push_back({&object, std::move(colliders)});
    return true;
}

bool SceneObjectPool::IsQueued(const ColliderQueue& queue, const SceneObject& object) {
    return std::ranges::any_of(queue, [&object](const ColliderQueueEntry& entry) { return entry.Go == &object; });
}

void SceneObjectPool::DropQueued(ColliderQueue& queue, const SceneObject& object) {
    std::erase_if(queue, [&object](const ColliderQueueEntry& entry) { return entry.Go == &object; });
}

void SceneObjectPool::ProcessColliders(ColliderQueue& queue, bool enable) {
    // The budget is shared by all objects in the queue, and an object is finished only when the
    // loop comes round to it with budget left. Five colliders take three calls, 2, 2 and 1, and
    // the object is finished in the third. Four are switched in two calls, but the second ends on
    // its budget, so the third finishes the object and still has both switches for the next one.
    for (int switched = 0; switched < CollidersPerProcess && !queue.empty();) {
        ColliderQueueEntry& entry = queue.front();
        if (entry.next < entry.Colliders.size()) {
            // A collider destroyed since its object was queued still counts against the budget, but has nothing to
            // switch.
            if (const Ref<Collider>& collider = entry.Colliders[entry.next++]) collider->SetEnabled(enable);
            ++switched;
            continue;
        }
        // Copied and popped first, as `entry` refers to the front of the queue and
        // `DestroyImmediate` itself removes entries from both queues.
        const Ref<SceneObject> finished = entry.Go;
        queue.pop_front();
        if (!enable) DestroyImmediate(finished);
    }
}

bool SceneObjectPool::Contains(const Ref<SceneElement>& original) const {
    return original && _pool.contains(&original->GetSceneObject());
}

void SceneObjectPool::Clear() {
    RequireUsable();
    // The map is emptied before anything is destroyed, so code that runs during destruction cannot
    // change the one being walked.
    for (const auto& [original, idle] : std::exchange(_pool, {})) {
        for (const Ref<SceneObject>& instance : idle) karvex::DestroyImmediate(instance);
    }
}

void SceneObjectPool::Dispose() {
    // Work still owed to instances in use is finished first and last: pending restarts are passed
    // on here, and the colliders left in `_activationQueue` are all switched on below, because
    // `Process` refuses to run afterwards. Instances waiting to go back are destroyed, while the
    // others in use stay in the scene and are merely forgotten. `_isDisposed` is set at the end
    // because `Clear` throws on a disposed pool.
    RunRestarts();
    Clear();
    for (const auto& [instance, remaining] : std::exchange(_objectsToDestroy, {})) karvex::DestroyImmediate(instance);
    for (const ColliderQueueEntry& entry : std::exchange(_deactivationQueue, {})) karvex::DestroyImmediate(entry.Go);
    while (!_activationQueue.empty()) ProcessColliders(_activationQueue, true);
    _instances.clear();
    _newObjects.clear();
    _isDisposed = true;
}

void SceneObjectPool::DebugDumpLog() const {
    Log::Info("SceneObjectPool Dump Start");
    Log::Info("Pools");
    std::size_t total = 0;
    for (const auto& [original, idle] : _pool) {
        Log::Info("  Pool {}", NameOf(original));
        for (const Ref<SceneObject>& instance : idle) Log::Info("    {}", NameOf(instance));
        // Counts the destroyed instances too, which stay listed until `TakeIdle` comes across
        // them.
        Log::Info("   Sub Total: {}", idle.size());
        total += idle.size();
    }
    Log::Info(" Total: {}", total);
    Log::Info("Instanced Objects");
    for (const auto& [instance, original] : _instances) Log::Info("  {}", NameOf(instance));
    Log::Info(" Total: {}", _instances.size());
    Log::Info("SceneObjectPool Dump End");
}

void TemplateSpawner::Describe(Fields& fields) {
    fields("_template", _template);
    fields("_instance", _instance);
}

void TemplateSpawner::SetPool(SceneObjectPool& pool) {
    _pool = &pool;
    // Makes the nested instance along with the object that holds this spawner, so that
    // `SpawnInstance` later finds one idle.
    if (_template) pool.PreparePool(_template, 1);
}

void TemplateSpawner::OnStart() {
    // Runs again after each reuse. `PoolReset` has emptied `_instance` by then, so a fresh one is
    // placed; an instance that is already set is kept.
    if (!_instance) SpawnInstance();
}

void TemplateSpawner::SpawnInstance() {
    _instance = ObjectManager().Instantiate(_template, GetTransform().Position(), GetTransform().Rotation());
    _instance->SetName(_template->Name());
    _instance->GetTransform().SetParent(GetTransform());
    // Set after the parent, as a local scale is relative to it.
    _instance->GetTransform().SetLocalScale(_template->GetTransform().LocalScale());
}

IEngineObjectManager& TemplateSpawner::ObjectManager() const {
    return _pool ? *_pool : EngineObjectManager::Default();
}

void TemplateSpawner::DestroyInstance() {
    // `_instance` is emptied as it is handed over, so the next `OnStart` spawns again. An
    // `OnDestroy` that follows a `PoolReset` passes null, which the pool ignores.
    ObjectManager().Destroy(std::exchange(_instance, nullptr), 0);
}

}  // namespace karvex::core
