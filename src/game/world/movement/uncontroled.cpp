#include "game/world/movement/uncontroled.h"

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
    fields("Force", force);
    fields("Torque", torque);
    fields("Friction", friction);
    fields("Global", global);
    fields("StartTime", startTime);
    fields("Duration", duration);
    fields("ForceMode", forceMode);
    fields("FeedbackFx", feedbackFx);
}

void Uncontroled::Describe(Fields& fields) {
    Movement::Describe(fields);
    fields("_forces", _forces);
    fields("_onCollisionAction", _onCollisionAction);
    fields("onCollisionFx", _onCollisionFx);
    fields("_collisionFxOnce", _collisionFxOnce);
    fields("_onStopAction", _onStopAction);
    fields("onStopFx", _onStopFx);
    fields("_turnColliderOn", _turnColliderOn);
    fields("_collidersToDisable", _collidersToDisable);
    fields("_minSpeedToExplode", _minSpeedToExplode);
    fields("_materialToReplace", _materialToReplace);
}

void Uncontroled::OnCreate() {
    Movement::OnCreate();
    _colliders = GetComponentsInChildren<Collider>();
}

void Uncontroled::Enable() {
    Movement::Enable();
    _running = true;
    if (_materialToReplace) GetComponent<Collider>()->SetSharedMaterial(_materialToReplace);
    if (_turnColliderOn) StartRoutine(ResetColliders());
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
    const Ref<Rigidbody> body = _running ? GetComponent<Rigidbody>() : nullptr;
    if (!body) return;
    _lastSpeed2 = std::exchange(_lastSpeed, body->Velocity().Length());

    for (TimedForce& force : _forces) {
        if (force.timer >= force.startTime && force.timer <= force.startTime + force.duration) Apply(force, *body);
        force.timer += Time::FixedDeltaTime();
    }
    if (!_stopped && _onStopFx && _lastSpeed < RestSpeed) {
        _stopped = true;
        AttachEffect(_onStopFx);
        _onStopAction.PerformAction(GetSceneObject());
    }
}

void Uncontroled::Apply(TimedForce& force, Rigidbody& body) {
    const Quaternion frame = force.global ? Quaternion::Identity : body.Rotation();
    body.AddForce(frame * force.force, force.forceMode);
    body.AddTorque(frame * force.torque, force.forceMode);
    if (force.friction >= 0) {
        for (const Ref<Collider>& collider : _colliders) {
            // The engine's surfaces have one friction, for sliding and for standing alike.
            if (collider) collider->OwnMaterial().friction = force.friction;
        }
        force.friction = -1;
    }
    if (force.feedbackFx && !std::exchange(force.feedbackShowed, true)) AttachEffect(force.feedbackFx);
}

bool Uncontroled::IsCrashing() const {
    return _running && _lastSpeed2 >= _minSpeedToExplode;
}

void Uncontroled::OnCollisionEnter(const Collision&) {
    if (IsCrashing() && _onCollisionFx && !_collisionFxOnce) {
        Instantiate(_onCollisionFx, GetTransform().Position(), Quaternion::Identity);
    }
}

void Uncontroled::OnCollisionStay(const Collision&) {
    if (!IsCrashing()) return;
    if (_onCollisionFx && _collisionFxOnce && !std::exchange(_collided, true)) AttachEffect(_onCollisionFx);
    if (!std::exchange(_collisionActed, true)) _onCollisionAction.PerformAction(GetSceneObject());
}

void Uncontroled::AttachEffect(const Ref<SceneObject>& effect) const {
    if (effect) Instantiate(effect, GetTransform().Position(), GetTransform().Rotation(), &GetTransform());
}

}  // namespace karvex::world
