#include "game/world/movement/uncontroled.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/physics/collider.h"
#include "engine/physics/physics_assets.h"
#include "engine/scene/time.h"

namespace karvex::world {
namespace {

constexpr float RestSpeed = 0.1F;
constexpr int StepsBeforeSolid = 3;

}  // namespace

KARVEX_COMPONENT(Uncontroled);

void Uncontroled::TimedForce::Describe(Fields& fields) {
    fields("Force", Force);
    fields("Torque", Torque);
    fields("Friction", Friction);
    fields("Global", Global);
    fields("StartTime", StartTime);
    fields("Duration", Duration);
    fields("ForceMode", ForceMode);
    fields("FeedbackFx", FeedbackFx);
}

void Uncontroled::Describe(Fields& fields) {
    Movement::Describe(fields);
    fields("_forces", _forces);
    fields("_onCollisionAction", _onCollisionAction);
    fields("onCollisionFx", onCollisionFx);
    fields("_collisionFxOnce", _collisionFxOnce);
    fields("_onStopAction", _onStopAction);
    fields("onStopFx", onStopFx);
    fields("_turnColliderOn", _turnColliderOn);
    fields("_collidersToDisable", _collidersToDisable);
    fields("_minSpeedToExplode", _minSpeedToExplode);
    fields("_materialToReplace", _materialToReplace);
}

void Uncontroled::OnCreate() {
    Movement::OnCreate();
    colliders = GetComponents<Collider>();
    std::ranges::copy(GetComponentsInChildren<Collider>(), std::back_inserter(colliders));
}

void Uncontroled::Enable() {
    Movement::Enable();
    _running = true;
    if (_materialToReplace) GetComponent<Collider>()->SetSharedMaterial(_materialToReplace);
    if (_turnColliderOn) StartRoutine(ResetColliders());
    rigidbodyComponent = GetComponent<Rigidbody>();
}

Routine Uncontroled::ResetColliders() {
    for (const Ref<Collider>& collider : _collidersToDisable) {
        if (collider) collider->SetEnabled(false);
    }
    for (int step = 0; step < StepsBeforeSolid; ++step) co_await FixedStep();
    GetComponent<Collider>()->SetTrigger(false);
}

// It reads nothing of the game's root, so unlike the rest of the mission it does not wait for one to exist.
void Uncontroled::OnFixedUpdate() {
    if (!_running) return;
    if (!rigidbodyComponent) rigidbodyComponent = GetComponent<Rigidbody>();
    if (!rigidbodyComponent) return;
    Rigidbody& body = *rigidbodyComponent;
    _lastSpeed2 = std::exchange(_lastSpeed, body.Velocity().Length());

    for (TimedForce& force : _forces) {
        if (force.Timer >= force.StartTime && force.Timer <= force.StartTime + force.Duration) Apply(force, body);
        force.Timer += Time::FixedDeltaTime();
    }
    // The engine's forces change the velocity at once, so rest is judged on the speed taken before this step's forces:
    // a body at rest when it starts counts as at rest in its first step, even if a force then sets it going.
    if (!_stopped && onStopFx && _lastSpeed < RestSpeed) {
        _stopped = true;
        AttachEffect(onStopFx);
        _onStopAction.PerformAction(GetSceneObject());
    }
}

void Uncontroled::Apply(TimedForce& force, Rigidbody& body) {
    const Quaternion frame = force.Global ? Quaternion::Identity : body.Rotation();
    body.AddForce(frame * force.Force, force.ForceMode);
    body.AddTorque(frame * force.Torque, force.ForceMode);
    if (force.Friction >= 0) {
        for (const Ref<Collider>& collider : colliders) {
            // The engine's surfaces have one friction, for sliding and for standing alike.
            if (collider) collider->OwnMaterial().friction = force.Friction;
        }
        force.Friction = -1;
    }
    if (force.FeedbackFx && !std::exchange(force.FeedbackShowed, true)) AttachEffect(force.FeedbackFx);
}

bool Uncontroled::IsCrashing() const {
    return _running && _lastSpeed2 >= _minSpeedToExplode;
}

void Uncontroled::OnCollisionEnter(const Collision&) {
    if (IsCrashing() && onCollisionFx && !_collisionFxOnce) {
        Instantiate(onCollisionFx, GetTransform().Position(), Quaternion::Identity);
    }
}

void Uncontroled::OnCollisionStay(const Collision&) {
    if (!IsCrashing()) return;
    if (onCollisionFx && _collisionFxOnce && !std::exchange(_collided, true)) AttachEffect(onCollisionFx);
    if (!std::exchange(_collisionActed, true)) _onCollisionAction.PerformAction(GetSceneObject());
}

void Uncontroled::AttachEffect(const Ref<SceneObject>& effect) const {
    if (effect) Instantiate(effect, GetTransform().Position(), GetTransform().Rotation(), &GetTransform());
}

}  // namespace karvex::world
