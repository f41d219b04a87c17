#pragma once

#include <deque>
#include <vector>

#include "engine/scene/scene_object.h"

namespace karvex::core {

class ObjectPool;

/// One of an `ObjectPool`'s objects; it can return itself after a time.
class ObjectPoolElement : public Component {
public:
    void Describe(Fields& fields) override;

    void Activate();
    void Deactivate();
    void ReturnToPool();
    void SetPool(ObjectPool& pool);
    void CopyTransform(const SceneObject& other);

private:
    void OnEnable() override;
    void OnUpdate() override;

    Ref<ObjectPool> _pool;
    bool _beingUsed = false;
    /// Never when negative.
    float _returnObjectAfterSeconds = -1;
    float _timer = 0;
};

/// Hands out its children, the one freed longest ago first, and doubles their number when the last is taken.
class ObjectPool : public Component {
public:
    void Describe(Fields& fields) override;

    bool Initialized() const { return _initialized; }
    /// Empty only when the pool has no element at all.
    Ref<SceneObject> GetObject();
    void ReturnObject(const SceneObject& object);
    int GetActiveObjectCount() const { return static_cast<int>(_pool.size() - _freeElementIndexes.size()); }

private:
    void OnCreate() override { Initialize(); }

    void Initialize();
    void Add(ObjectPoolElement& element);
    void DoubleCapacity(const Ref<ObjectPoolElement>& model);

    Ref<SceneObject> _templateToPool;
    /// In the order they were added.
    std::vector<Ref<ObjectPoolElement>> _pool;
    /// Positions in `_pool` of the elements not in use, the one freed longest ago first.
    std::vector<int> _freeElementIndexes;
    // A list here always exists, so whether `_pool` has been made is a flag of its own.
    bool _initialized = false;
};

/// A cap rather than a pool: destroys the oldest of its objects beyond a maximum. A negative maximum tracks nothing.
class SimpleSceneObjectPool : public Component {
public:
    void Describe(Fields& fields) override;

    void AddObject(const Ref<SceneObject>& object);
    void SetMaxObjects(int maximum);
    SimpleSceneObjectPool& WithMaxObjects(int maximum);

private:
    void Trim();

    std::deque<Ref<SceneObject>> _queue;
    int _maxObjects = 0;
};

/// Destroys its object after a time.
class DestroyObj : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    /// Seconds left.
    float _timer = 0.5F;
};

}  // namespace karvex::core
