/*
 * Drives background cars along a straight line from a start point to an end point, and dresses
 * vehicles with a random model, a random colour and wheels that turn. Creation may remove the car
 * by the quality setting; the start then reads both points, sets a velocity once and launches a
 * polling routine. From there physics carries the car, and the routines only rewrite its velocity:
 * behind another car, after a bump or on a return to the start. Braking is reported through an
 * event whose listeners are looked up by name at each call.
 */
#include "game/world/vehicles/npc_car.h"

#include "base/log.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "framework/core/random/random_generator.h"
#include "game/graphics/quality/karvex_quality_settings.h"

namespace karvex::world {
namespace {

constexpr float FirstCheckDelay = 0.2F;
constexpr float CheckInterval = 0.1F;
constexpr float LookAhead = 7;
// One second makes the elapsed time itself the blend weight in `BreakTo`; any other length would
// need a division there.
constexpr float BrakingSeconds = 1;

}  // namespace

KARVEX_COMPONENT(NPCar);
KARVEX_COMPONENT(NPCarColor);
KARVEX_COMPONENT(CarWheels);

Ref<SceneObject> PutOnRandomModel(SceneObject& car, const Ref<Renderer>& placeholder,
                                  const std::vector<Ref<SceneObject>>& models, float forwardOffset) {
    const Ref<SceneObject> model = core::RandomUtils::Sample(models);
    // Checked before the placeholder is hidden, so a car without models keeps its body.
    if (!model) return {};
    if (placeholder) placeholder->SetEnabled(false);
    const Ref<SceneObject> copy = Instantiate(model, car.GetTransform());
    // The quarter turn brings a model built along +X onto the car's own z axis, along which the
    // offset shifts it.
    copy->GetTransform().SetLocalPose({0, 0, forwardOffset}, Quaternion::Euler(0, -90, 0), Vector3::One);
    return copy;
}

void SceneEventBool::Listener::Describe(Fields& fields) {
    fields("target", target);
    fields("componentName", componentName);
    fields("methodName", methodName);
}

void SceneEventBool::Describe(Fields& fields) {
    fields("listeners", _listeners);
}

void SceneEventBool::operator()(bool value) const {
    for (const Listener& listener : _listeners) {
        const Ref<Component> component =
            listener.target ? listener.target->GetComponent(listener.componentName) : nullptr;
        // A null component is never called, and the loop goes on after the log, so one bad
        // listener does not silence those behind it.
        if (!component || !component->CallMethod(listener.methodName, value)) {
            Log::Error("No method {} of a component {} on {} hears this event", listener.methodName,
                       listener.componentName, listener.target ? listener.target->GetTransform().Path() : "nothing");
        }
    }
}

void NPCar::Describe(Fields& fields) {
    fields("_target", _target);
    fields("_start", _start);
    fields("_moveSpeed", _moveSpeed);
    fields("_models", _models);
    fields("IsBreaking", IsBreaking);
    fields.Method("Move", &NPCar::Move);
    fields.Method("Break", &NPCar::Break);
}

void NPCar::OnCreate() {
    // A draw of 30 removes the car at 25 percent and keeps it at 30; at 100 percent no car goes.
    if (graphics::KarvexQualitySettings::InForce().CurrentQualityDescriptor().CarShowPercent() < Random::Range(0, 100))
        return Destroy(GetSceneObject());
    _rigidBody = GetComponent<Rigidbody>();
    _meshRenderer = GetComponent<MeshRenderer>();
    // Drawn once and used from the first return on: with a speed of 5 and a draw of 0.4, the first
    // run goes at 5 and all later ones at 5.4.
    _preferedSpeed = _moveSpeed + Random::Value();
}

void NPCar::OnStart() {
    // A car without an end point has no street, and stays where it stands; one without a start point starts over from
    // the origin.
    if (_target) _endPos = _target->Position();
    if (_start) _startPos = _start->Position();
    // Comes before the check for an end point, so that a parked car gets a model too.
    _modelInstance = PutOnRandomModel(GetSceneObject(), _meshRenderer, _models);
    if (!_target) return;
    Move();
    StartRoutine(CheckMovingToTarget());
}

void NPCar::Move() {
    SetBraking(false);
    // Without an end point there is no street to drive along, and a bump or an action list does not set it going.
    if (!_rigidBody || !_target) return;
    // Sheds the spin of a bump, which would turn the car away from the rotation set below.
    _rigidBody->SetAngularVelocity(Vector3::Zero);
    // Aimed anew from where the car is now, so a car pushed off its line still heads for the end
    // point.
    _direction = (_endPos - _rigidBody->Position()).Normalized();
    _rigidBody->SetRotation(Quaternion::LookRotation(_direction));
    _rigidBody->SetVelocity(_direction * _moveSpeed);
}

void NPCar::Break() {
    SetBraking(true);
    if (!_rigidBody) return;
    _rigidBody->SetAngularVelocity(Vector3::Zero);
    _rigidBody->SetVelocity(Vector3::Zero);
}

void NPCar::SetBraking(bool isBraking) {
    IsBreaking(isBraking);
}

void NPCar::StartOver() {
    GetTransform().SetPosition(_startPos);
    // Must precede `Move`, which turns this speed into the velocity.
    _moveSpeed = _preferedSpeed;
    Break();
    Move();
}

Routine NPCar::CheckMovingToTarget() {
    co_await Seconds(FirstCheckDelay);
    while (true) {
        // Negative once the car is past the end: driving along +z to 50, a car at 50.3 gives -0.3.
        // However far it moves between two checks, it cannot slip by.
        if (Vector3::Dot(_direction, _endPos - GetTransform().Position()) < 0) StartOver();

        const Ray ahead(GetTransform().Position() + Vector3::Up, GetTransform().Forward());
        const std::optional<RaycastHit> hit = Physics::Raycast(ahead, LookAhead);
        const Ref<NPCar> leader = hit ? hit->GetTransform().GetComponent<NPCar>() : nullptr;
        // The ray starts inside the car's own body, which is no car ahead.
        if (leader && leader != this) StartRoutine(BreakTo(leader->_moveSpeed - Random::Value()));
        co_await Seconds(CheckInterval);
    }
}

// Each frame blends from the velocity already reached, weighted by the seconds since the start, so
// the pull grows from nothing to nearly full. The car keeps the new speed afterwards, until the
// next `Move`.
Routine NPCar::BreakTo(float newSpeed) {
    SetBraking(true);
    for (const float start = Time::Now(); Time::Now() - start < BrakingSeconds;) {
        if (_rigidBody)
            _rigidBody->SetVelocity(Vector3::Lerp(_rigidBody->Velocity(), _direction * newSpeed, Time::Now() - start));
        co_await NextFrame();
    }
    SetBraking(false);
}

void NPCar::OnCollisionEnter(const Collision& collision) {
    const SceneObject& other = collision.GetSceneObject();
    // The car touches these as it drives, and would otherwise stop for them.
    if (other.CompareTag("Road") || other.CompareTag("Ground")) return;
    Break();
    // Positive means that the other object lies ahead, so the car waits; bumped from behind or the
    // side, it drives on at once.
    if (Vector3::Dot(_direction, other.GetTransform().Position() - GetTransform().Position()) > 0) {
        StartRoutine(MoveAfter(static_cast<float>(Random::Range(1, 4))));
    } else {
        Move();
    }
}

Routine NPCar::MoveAfter(float seconds) {
    co_await Seconds(seconds);
    Move();
}

void NPCarColor::Describe(Fields& fields) {
    fields("_colors", _colors);
}

void NPCarColor::OnStart() {
    if (_colors.empty()) return;
    // Drawn once before the loop, so both parts get the same colour.
    const Color color = core::RandomUtils::Sample(_colors);
    for (const char* name : {"Body", "BodyLow"}) {
        const Ref<Transform> part = GetTransform().Find(name);
        if (part) SetColor(part->GetComponent<Renderer>(), color);
    }
}

void NPCarColor::SetColor(const Ref<Renderer>& renderer, Color color) {
    if (!renderer) return;
    PropertyBlock block;
    block.SetColor("_Color", color);
    renderer->SetPropertyBlock(block);
}

void CarWheels::Describe(Fields& fields) {
    fields("_wheels", _wheels);
    fields("_speed", _speed);
    fields("_rotationAxis", _rotationAxis);
}

// Copies the speed and axis into each wheel, so a later change of the component's fields does not
// reach them.
void CarWheels::OnCreate() {
    for (const Ref<Transform>& wheel : _wheels) {
        // A wheel's mesh may hang below the transform that turns (a pair of wheels on one axle), so its renderer is
        // the first found from the wheel down. An empty entry of the list has no wheel to turn.
        if (wheel) _carWheels.push_back({wheel, wheel->GetComponentInChildren<Renderer>(), _speed, _rotationAxis});
    }
}

void CarWheels::OnUpdate() {
    const Vector3 position = GetTransform().Position();
    const float delta = Vector3::Distance(position, _lastPosition);
    for (const CarWheel& wheel : _carWheels) wheel.Update(delta);
    // Stored even when no wheel is drawn, so a wheel that comes into view does not catch up on the
    // distance it missed.
    _lastPosition = position;
}

// With a speed of 180, half a metre turns the wheel by 90 degrees.
void CarWheel::Update(float delta) const {
    // A wheel without a renderer is one that no camera can see.
    if (!Transform || !Renderer || !Renderer->IsVisible()) return;
    // Kept of unit length, as many small turns add up their rounding.
    Transform->SetLocalRotation(
        (Transform->LocalRotation() * Quaternion::AngleAxis(Speed * delta, RotationAxis)).Normalized());
}

}  // namespace karvex::world
