#pragma once

#include <deque>
#include <unordered_set>
#include <vector>

#include "base/ordered_map.h"
#include "engine/scene/scene_object.h"

namespace karvex::core {

/// Makes and disposes of scene objects, with or without a pool behind it.
class IEngineObjectManager {
public:
    virtual ~IEngineObjectManager() = default;

    virtual Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, Vector3 position, Quaternion rotation) = 0;
    virtual void Destroy(const Ref<Object>& object, float delay) = 0;

    /// Copies the component's object, and gives the copy's component of that type.
    template <std::derived_from<Component> T>
    Ref<T> Instantiate(const Ref<T>& original, Vector3 position, Quaternion rotation) {
        return Instantiate(Ref(&original->GetSceneObject()), position, rotation)->template GetComponent<T>();
    }
};

class EngineObjectManager {
public:
    /// Goes straight to the engine.
    static IEngineObjectManager& Default();
};

/// So many instances of a template, to be made ahead of use; content sets both.
class PoolPrepareEntry {
public:
    void Describe(Fields& fields);

    const Ref<SceneObject>& Template() const { return _template; }
    int Count() const { return _count; }

private:
    Ref<SceneObject> _template;
    int _count = 0;
};

/// Reuses the instances of any template, the one returned last first. Its owner calls `Process` once a frame.
class SceneObjectPool : public Tracked, public IEngineObjectManager {
public:
    /// A component that wants to know about pooling. Its `OnStart` runs again each time its object is reused.
    class IPoolable {
    public:
        virtual ~IPoolable() = default;

        virtual void SetPool(SceneObjectPool& pool) = 0;
        /// On its return; `original` is its node in the template.
        virtual void PoolReset(SceneObject& original) = 0;
    };

    /// With collider queues, at most two colliders are switched on and two off in each `Process`.
    explicit SceneObjectPool(Ref<SceneObject> defaultParent = {}, bool useCollidersQueues = false);

    void PreparePool(const Ref<SceneElement>& original, int amount);
    void PreparePool(const std::vector<PoolPrepareEntry>& entries);

    using IEngineObjectManager::Instantiate;
    Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, Vector3 position, Quaternion rotation) override;
    /// At the template's own place.
    virtual Ref<SceneObject> Instantiate(const Ref<SceneObject>& original);
    template <std::derived_from<Component> T>
    Ref<T> Instantiate(const Ref<T>& original) {
        return Instantiate(Ref(&original->GetSceneObject()))->template GetComponent<T>();
    }

    /// Takes an instance back in the `Process` in which the delay runs out.
    void Destroy(const Ref<Object>& object, float delay) override;
    /// Takes an instance back at once. The engine's own immediate destruction has no flag that allows destroying
    /// assets, so there is none to pass on once the pool is disposed.
    virtual void DestroyImmediate(const Ref<Object>& object);

    void Process();
    /// Whether the template has an idle instance.
    bool Contains(const Ref<SceneElement>& original) const;
    /// Destroys the idle instances.
    void Clear();
    /// Afterwards it makes nothing, and what it is given back is destroyed.
    virtual void Dispose();
    void DebugDumpLog() const;

private:
    /// The object's colliders are gathered when it is queued; `next` is how far the switching has gone.
    struct ColliderQueueEntry {
        Ref<SceneObject> Go;
        std::vector<Ref<Collider>> Colliders;
        std::size_t next = 0;
    };
    using ColliderQueue = std::deque<ColliderQueueEntry>;

    void RequireUsable() const;
    Ref<SceneObject> EngineInstantiate(const Ref<SceneObject>& original, Vector3 position, Quaternion rotation);
    Ref<SceneObject> TakeIdle(const Ref<SceneObject>& original);
    void Reuse(SceneObject& instance, SceneObject& original);
    /// Deactivates an instance as idle; the caller then puts it on its template's stack.
    void PutAway(SceneObject& instance, SceneObject& original);
    void ReturnDue();
    void RunRestarts();
    /// Answers whether the object has any collider.
    static bool QueueColliders(ColliderQueue& queue, SceneObject& object);
    static bool IsQueued(const ColliderQueue& queue, const SceneObject& object);
    static void DropQueued(ColliderQueue& queue, const SceneObject& object);
    void ProcessColliders(ColliderQueue& queue, bool enable);

    /// Idle instances by template; a template is here only while it has some.
    OrderedMap<Ref<SceneObject>, std::vector<Ref<SceneObject>>> _pool;
    /// Instances in use, with their templates.
    OrderedMap<Ref<SceneObject>, Ref<SceneObject>> _instances;
    OrderedMap<Ref<SceneObject>, float> _objectsToDestroy;
    /// Scratch of one pass: the remaining times of those not yet due.
    OrderedMap<Ref<SceneObject>, float> _tempObjectsToTimeout;
    std::deque<Ref<SceneObject>> _objectsToRestart;
    /// Instances that have never been returned, whose first start the engine runs.
    std::unordered_set<Ref<SceneObject>> _newObjects;
    /// Scratch of one pass: those that fall due.
    std::vector<Ref<SceneObject>> _tempObjectsToRemove;
    ColliderQueue _activationQueue;
    ColliderQueue _deactivationQueue;
    Ref<SceneObject> _defaultParent;
    bool _useCollidersQueues;
    bool _isDisposed = false;
};

/// Places one instance of a template at its own position, through a pool when it is part of a pooled object.
class TemplateSpawner : public Component, public SceneObjectPool::IPoolable {
public:
    void Describe(Fields& fields) override;

    void SetPool(SceneObjectPool& pool) override;
    void PoolReset(SceneObject&) override { DestroyInstance(); }

private:
    void OnStart() override;
    void OnDestroy() override { DestroyInstance(); }

    IEngineObjectManager& ObjectManager() const;
    void SpawnInstance();
    void DestroyInstance();

    Ref<SceneObject> _template;
    Ref<SceneObject> _instance;
    // Not a field of the content: a pool is made by code and is no asset, so no template can name one.
    Ref<SceneObjectPool> _pool;
};

}  // namespace karvex::core
