#pragma once

#include <vector>

#include "framework/core/pools/scene_object_pool.h"

namespace karvex {
class Rigidbody;
}

namespace karvex::world {

/// Throws the bodies below it apart as it starts, and after a time gathers them up and goes back to its pool.
class Exploder : public Component, public core::SceneObjectPool::IPoolable {
public:
    void Describe(Fields& fields) override;

    void SetPool(core::SceneObjectPool& pool) override { _pool = &pool; }
    void PoolReset(SceneObject& original) override;
    /// Its pool, or else the engine's own.
    core::IEngineObjectManager& ObjectManager() const;
    void Finish();

private:
    void OnStart() override;
    void OnDestroy() override;

    void Throw(Rigidbody& body) const;
    void RestoreBodies();

    /// An impulse in the object's own axes, and how far each axis may differ from it.
    Vector3 _explosionDirection;
    Vector3 _directionRandomness;
    float _duration = 0;
    Vector3 _rotationRandomness;
    float _showChance = 0;

    // One entry each per piece, in the same order.
    std::vector<Ref<Rigidbody>> _bodies;
    std::vector<Vector3> _bodiesInitialPosition;
    std::vector<Quaternion> _bodiesInitialRotation;
    /// Each piece goes back under the parent it had rather than under the exploder itself: a piece nested deeper in the
    /// object would otherwise come back with its recorded local placement read against another parent.
    std::vector<Ref<Transform>> _bodiesInitialParent;
    Ref<core::SceneObjectPool> _pool;
};

/// Swaps a machine for its wreck.
class MachineExplosion : public Component {
public:
    void Describe(Fields& fields) override;
    void Explode();

private:
    Ref<SceneObject> _feedbackInstance;
};

/// Keeps a mounted gun pointed at its target.
class MachineTargetLooker : public Component {
public:
    void Describe(Fields& fields) override;
    void TargetPlayer();

private:
    void OnUpdate() override;

    Ref<Transform> _machineGun;
    Ref<Transform> _target;
};

}  // namespace karvex::world
