/*
 * Turns level events into starts and gives the derived movements their shared steering. A matching
 * event reaches the virtual Enable, whose base part disables the object's other movements from the
 * list taken in OnCreate, so overrides of either must call the base. The steering helpers each
 * cover one fixed step and have to be repeated every step to reach their goal.
 */
#include "game/world/movement/movement.h"

#include "base/guard.h"
#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"
#include "game/world/movement/follow_path.h"

namespace karvex::world {

void Movement::Describe(Fields& fields) {
    fields("_triggerEvents", _triggerEvents);
    fields("_once", _once);
    fields("_triggered", _triggered);
    fields.Method("Enable", &Movement::Enable);
    fields.Method("Disable", &Movement::Disable);
    fields.Method("DamageHit", &Movement::DamageHit);
    fields.Method("DamageHitEnded", &Movement::DamageHitEnded);
}

void Movement::Enable() {
    for (const Ref<Movement>& other : _movements) {
        if (other && other != this) other->Disable();
    }
}

void Movement::HandleNotifEvent(const level::Event& event) {
    if (!IsActiveAndEnabled() || (_once && _triggered) || !MatchesAny(_triggerEvents, event)) return;
    // Only this path sets the flag: a direct Enable does not use up the single start by an event.
    _triggered = true;
    Enable();
}

void Movement::OnCreate() {
    _movements = GetComponents<Movement>();
    // The city's scenery is made before the mission that brings the bus.
    level::EventManager::InstanceReady(
        this, Guard(this, [this] { level::EventManager::Listen(this, &Movement::HandleNotifEvent); }));
}

void Movement::OnDestroy() {
    // Both ends are undone, as the object may go before the bus has come or after it was joined.
    level::EventManager::RemoveInstanceReady(this);
    if (const Ref<level::EventManager> bus = level::EventManager::Instance())
        bus->NotifEvent.Unsubscribe(this, &Movement::HandleNotifEvent);
}

Rigidbody& Movement::Body() {
    return *GetComponent<Rigidbody>();
}

void Movement::ApproachVelocity(Vector3 wanted, float rate) {
    // At rate 5 and a step of 0.02 s a tenth of the gap closes: from 0 towards 4 gives 0.4, then
    // 0.76.
    Body().SetVelocity(Vector3::Lerp(Body().Velocity(), wanted, rate * Time::FixedDeltaTime()));
}

void Movement::Brake(float rate) {
    // The vertical speed is kept as the goal, so braking does not slow a fall.
    ApproachVelocity({0, Body().Velocity().y, 0}, rate);
}

void Movement::TurnTowards(Quaternion rotation, float rate) {
    GetTransform().SetRotation(Quaternion::Lerp(GetTransform().Rotation(), rotation, rate * Time::FixedDeltaTime()));
}

void Movement::FaceVelocity(float rate) {
    const Vector3 heading = Body().Velocity().WithY(0);
    // A body at rest or moving straight up or down has no heading to look along, and keeps its
    // rotation.
    if (!Vector3::Approximately(heading, Vector3::Zero)) TurnTowards(Quaternion::LookRotation(heading), rate);
}

void Movement::SetLookingAround(bool lookingAround) const {
    if (const Ref<Animator> animator = GetComponentInChildren<Animator>())
        animator->SetBool("LookAround", lookingAround);
}

void Movement::Hesitate() const {
    SetLookingAround(true);
    if (const Ref<FollowPath> path = GetComponent<FollowPath>()) path->SetSpeed(0);
}

Vector3 RandomGroundOffset() {
    const Vector2 point = Random::InsideUnitCircle();
    return {point.x, 0, point.y};
}

}  // namespace karvex::world
