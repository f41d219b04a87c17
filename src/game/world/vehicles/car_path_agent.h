#pragma once

#include <vector>

#include "framework/core/utils/number_utils.h"
#include "game/level/scene/trigger_forward.h"

namespace karvex::world {

class NPCarPath;
class NPCarPathNode;

/// A car that steers from node to node of a road network, and slows for whatever its forward trigger meets.
class NPCarPathAgent : public Component, public level::TriggerForward::ITriggerForward {
public:
    void Describe(Fields& fields) override;

    /// Keeps the path and puts the car on it (`Init`).
    void SetPath(NPCarPath& path);
    /// Draws its speed and model and puts it on a free node of its path, or removes it when it finds none.
    void Init();
    /// Starts it over at a random way into the network: at once when that node is free, else once it is.
    void TryTeleport();
    void Teleport();
    /// Run by the path, which stays active while the car waits hidden for its node.
    static Routine SpawnWait(Ref<NPCarPathAgent> car);

    void OnForwardTriggerEnter(Collider&) override {}
    void OnForwardTriggerStay(Collider& other) override;
    void OnForwardTriggerExit(Collider& other) override;

private:
    void OnUpdate() override;

    void PlaceOnFreeNode();
    void PlaceOnNode();
    void Drive(Vector3 direction);

    core::KarvexUtils::Range _moveSpeed;
    float _rotationSpeed = 0;
    float _acceleration = 0;
    float _modelOffset = 0;
    /// Standing still for this long sends it back to an entry.
    float _lockedRespawnTime = 4;
    std::vector<Ref<SceneObject>> _models;

    Ref<NPCarPath> _path;
    Ref<NPCarPathNode> _currentNode;
    float _selectedSpeed = 0;
    float _targetSpeed = 0;
    float _accelerationMultiplier = 1;
    float _respawnTimer = 0;
    Vector3 _velocity;
    Ref<SceneObject> _modelInstance;
    /// Logs what the forward trigger meets.
    bool debug = false;
};

}  // namespace karvex::world
