#include "game/world/vehicles/car_path_agent.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "game/world/people/person.h"
#include "game/world/vehicles/car_path.h"
#include "game/world/vehicles/npc_car.h"

namespace karvex::world {
namespace {

constexpr int MaxNodeDraws = 52;
constexpr float MinReach = 0.5F;
constexpr float StandingSpeed = 0.01F;
constexpr float FollowingShare = 0.8F;

}  // namespace

KARVEX_COMPONENT(NPCarPathAgent);

void NPCarPathAgent::Describe(Fields& fields) {
    fields("_moveSpeed", _moveSpeed);
    fields("_rotationSpeed", _rotationSpeed);
    fields("_acceleration", _acceleration);
    fields("_modelOffset", _modelOffset);
    fields("_lockedRespawnTime", _lockedRespawnTime);
    fields("_models", _models);
    fields("debug", debug);
}

void NPCarPathAgent::SetPath(NPCarPath& path) {
    _path = &path;
    Init();
}

void NPCarPathAgent::Init() {
    _selectedSpeed = _targetSpeed = _moveSpeed.RandomValue();
    _modelInstance = PutOnRandomModel(GetSceneObject(), GetComponent<Renderer>(), _models, _modelOffset);
    PlaceOnFreeNode();
}

// A car that finds no free node in its draws is removed without taking the last node it drew: a car that is gone
// must not keep a node blocked for the others. A network without nodes draws none, and removes its cars alike.
void NPCarPathAgent::PlaceOnFreeNode() {
    for (int draw = 0; draw < MaxNodeDraws; ++draw) {
        _currentNode = _path->RandomNode();
        if (_currentNode && !_currentNode->IsOnCoolDown()) return PlaceOnNode();
    }
    _path.Reset();
    Destroy(GetSceneObject());
}

void NPCarPathAgent::PlaceOnNode() {
    GetTransform().SetPositionAndRotation(_currentNode->GetTransform().Position(),
                                          Quaternion::LookRotation(_currentNode->Forward()));
    _currentNode->SetCoolDown();
}

void NPCarPathAgent::OnUpdate() {
    // The path's own template car, and a car removed for want of a free node, belong to no path and do not drive.
    if (!_path) return;
    // A node gone from under the car: it is placed anew, keeping its speed and model, since a second start would put
    // another model on it beside the first.
    if (!_currentNode) PlaceOnFreeNode();
    if (!_path || !_currentNode) return;

    const Vector3 toNode = _currentNode->GetTransform().Position() - GetTransform().Position();
    if (toNode.Length() < std::max(MinReach, _velocity.Length() / 2)) {
        if (_currentNode->IsEndNode()) {
            TryTeleport();
        } else {
            _currentNode = _currentNode->RandomNext();
        }
    }
    Drive(toNode.Normalized().WithY(0));

    _respawnTimer = _velocity.Length() < StandingSpeed ? _respawnTimer + Time::DeltaTime() : 0;
    if (_respawnTimer > _lockedRespawnTime) {
        _respawnTimer = 0;
        TryTeleport();
    }
}

void NPCarPathAgent::Drive(Vector3 direction) {
    const float seconds = Time::DeltaTime();
    const Vector3 wanted = (direction * _targetSpeed).WithY(_velocity.y);
    _velocity = Vector3::Lerp(_velocity, wanted, _acceleration * _accelerationMultiplier * seconds);

    Transform& transform = GetTransform();
    if (!Vector3::Approximately(_velocity.WithY(0), Vector3::Zero)) {
        const Quaternion heading = Quaternion::LookRotation(_velocity.WithY(0));
        transform.SetRotation(
            Quaternion::Lerp(transform.Rotation(), heading, _rotationSpeed * _velocity.Length() * seconds));
    }
    transform.Translate(_velocity * seconds, Space::World);
}

void NPCarPathAgent::TryTeleport() {
    const Ref<NPCarPathNode> entry = _path->RandomEntryNode();
    // A network without an entry has nowhere to start the car over: it stays where it is.
    if (!entry) return;
    _currentNode = entry;
    if (entry->IsOnCoolDown()) {
        // On the path, which stays active while the car is hidden.
        _path->StartRoutine(SpawnWait(this));
    } else {
        Teleport();
    }
}

Routine NPCarPathAgent::SpawnWait(Ref<NPCarPathAgent> car) {
    car->GetSceneObject().SetActive(false);
    while (car && car->_currentNode && car->_currentNode->IsOnCoolDown()) co_await NextFrame();
    if (!car) co_return;
    car->GetSceneObject().SetActive(true);
    if (car->_currentNode) car->Teleport();
}

void NPCarPathAgent::Teleport() {
    const Vector3 forward = _currentNode->Forward();
    GetTransform().SetPosition(_currentNode->GetTransform().Position());
    _velocity = forward;
    _respawnTimer = 0;
    GetTransform().SetRotation(Quaternion::LookRotation(forward));
    _currentNode->SetCoolDown();
    // What held it up is behind it now, and a hidden car hears no end of its contact: a car stopped for a person and
    // sent back to an entry would otherwise stand there for good.
    _targetSpeed = _selectedSpeed;
}

void NPCarPathAgent::OnForwardTriggerStay(Collider& other) {
    const Ref<Rigidbody> body = other.AttachedRigidbody();
    _targetSpeed = body ? FollowingShare * std::abs(Vector3::Dot(body->Velocity(), GetTransform().Forward())) : 0;
    const Ref<Transform> parent = other.GetTransform().Parent();
    _accelerationMultiplier = parent && parent->GetComponent<Person>() ? 2 : 1;
    if (debug) Log::Info("trigger: {}", other.Name());
}

void NPCarPathAgent::OnForwardTriggerExit(Collider&) {
    _targetSpeed = _selectedSpeed;
    _accelerationMultiplier = 1;
}

}  // namespace karvex::world
