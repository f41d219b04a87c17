/*
 * Moves people along chains of runaway points in two ways. FleeAuto leaves path finding to the
 * shared runner and, at the end of each path, heads for the following point until the chain runs
 * out. Flee steers the body straight towards a position at its current point in every fixed step,
 * and performs its escape actions after the last one. In both, a null current point means there is
 * nowhere further to run.
 */
#include "game/world/movement/flee.h"

#include <set>

#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"
#include "game/world/current_mission.h"
#include "game/world/movement/runaway_point.h"
#include "game/world/people/person_target.h"

namespace karvex::world {
namespace {

constexpr float ForcedTurnRate = 10;

}  // namespace

KARVEX_COMPONENT(FleeAuto);
KARVEX_COMPONENT(Flee);

void FleeAuto::Describe(Fields& fields) {
    PathRunner::Describe(fields);
    DescribeInjury(fields);
    DescribeArrival(fields);
    fields("_reversePath", _reversePath);
    fields("_forceForwardFacing", _forceForwardFacing);
    fields("_fixedRunawayPoint", _fixedRunawayPoint);
}

void FleeAuto::Stop() {
    PathRunner::Stop();
    Stopped();
}

bool FleeAuto::SetNewWaypoint() {
    // A fixed point takes precedence over the closest. With neither, the result is false and no
    // goal is set.
    return RunTo(_fixedRunawayPoint ? _fixedRunawayPoint : GetClosestPoint());
}

Ref<RunawayPoint> FleeAuto::GetClosestPoint() const {
    return RunawayPoint::ClosestTo(GetTransform().Position());
}

bool FleeAuto::CheckPathEnd() const {
    // True means that the chain goes on from the current point in the direction of travel, not
    // that the path is over.
    return _currentRunawayPoint && (_reversePath ? _currentRunawayPoint->Previous() : _currentRunawayPoint->Next());
}

bool FleeAuto::RunTo(const Ref<RunawayPoint>& point) {
    _currentRunawayPoint = point;
    // The offset scales with the point's radius, so a radius of 0 aims at the point itself.
    if (point) HeadFor(point->GetTransform().Position() + RandomGroundOffset() * point->Radius());
    return static_cast<bool>(point);
}

void FleeAuto::OnPathEnd() {
    if (!CheckPathEnd()) {
        Body().SetVelocity(Vector3::Zero);
        RunTo(nullptr);
        return Arrive();
    }
    RunTo(_reversePath ? _currentRunawayPoint->Previous() : _currentRunawayPoint->Next());
}

void FleeAuto::Face() {
    if (!_forceForwardFacing) return PathRunner::Face();
    // Without horizontal motion the facing is kept; rising or falling alone does not turn the
    // body.
    if (Vector3::Approximately(Body().Velocity().WithY(0), Vector3::Zero)) return;
    const Quaternion facing = Quaternion::LookRotation(_targetPosition - GetTransform().Position());
    // With a fixed step of 0.02 the factor is 10 * 0.02 = 0.2, a fifth of the remaining turn in
    // each step.
    GetTransform().SetRotation(Quaternion::Slerp(Body().Rotation(), facing, ForcedTurnRate * Time::FixedDeltaTime()));
    Body().SetAngularVelocity(Vector3::Zero);
}

void Flee::Describe(Fields& fields) {
    Movement::Describe(fields);
    fields("_runSpeed", _runSpeed);
    fields("_runAcceleration", _runAcceleration);
    fields("_waypointThreshold", _waypointThreshold);
    fields("_OnEscaped", _onEscaped);
    fields("_rotationSpeed", _rotationSpeed);
    fields("_injurySpeedMultiplier", _injurySpeedMultiplier);
    fields("_waitTime", _waitTime);
    fields.Method("DisableFlee", &Flee::DisableFlee);
}

void Flee::Enable() {
    _animator = GetComponentInChildren<Animator>();
    if (_disabled || _running) return;
    if (_waitTime == 0) {
        StartRunning();
    } else {
        StartRoutine(DelayedEnable(_waitTime));
    }
}

void Flee::DamageHit() {
    Movement::DamageHit();
    // Assigned, not multiplied in, so hits do not add up: at a run speed of 4 and a multiplier of
    // 0.5, the speed is 2 after one hit and after three.
    _currentInjuryMultiplier = _injurySpeedMultiplier;
}

Routine Flee::DelayedEnable(float waitTime) {
    Hesitate();
    co_await Seconds(waitTime);
    // A kill in the meantime has switched it off, and the dead do not run.
    if (Enabled()) StartRunning();
}

void Flee::StartRunning() {
    Movement::Enable();
    // Before the alarm, whose actions may enable it again.
    _running = true;
    // Only a target raises the alarm; a bystander has none and makes the crowd shout instead.
    const Ref<PersonTarget> target = GetComponent<PersonTarget>();
    if (target) target->StartFlee();
    if (_animator) _animator->SetBool("LookAround", false);
    // Must be filled before GetClosestPoint, which searches this list.
    _runawayPoints = CurrentMission::RunawayPoints();
    RunTo(GetClosestPoint());
    if (const Ref<PeopleShouting> shouter = target ? nullptr : PeopleShouting::Instance()) shouter->Shout();
}

Ref<RunawayPoint> Flee::GetClosestPoint() const {
    const Vector3 position = GetTransform().Position();
    Ref<RunawayPoint> point = RunawayPoint::ClosestTo(_runawayPoints, position);
    // A chain may be a ring.
    std::set<Ref<RunawayPoint>> passed;
    // Skips points that would make the runner double back. From x = 0, with a point at 2 whose
    // next is at -5, the product is -7 * 2 = -14, so it moves on to -5. If the next after that is
    // at -9, -4 * -5 = 20 ends the search there. The set ends the walk once a ring comes round.
    while (point && point->Next() && passed.insert(point).second) {
        const Vector3 here = point->GetTransform().Position();
        if (Vector3::Dot(point->Next()->GetTransform().Position() - here, here - position) >= 0) break;
        point = point->Next();
    }
    return point;
}

void Flee::RunTo(const Ref<RunawayPoint>& point) {
    _current = point;
    if (_current) _targetPosition = _current->RandomPosition();
}

void Flee::OnFixedUpdate() {
    if (!_running || !_current) return;
    // Height is left out, so a point above or below the runner changes neither its speed nor its
    // arrival.
    const Vector3 offset = (_targetPosition - GetTransform().Position()).WithY(0);
    // During a reaction the body is braked towards 0 at the usual acceleration, while arrival is
    // still tested below.
    const float speed = IsReactingToDamage() ? 0 : _runSpeed * _currentInjuryMultiplier;
    ApproachVelocity(offset.Normalized() * speed, _runAcceleration);

    if (offset.Length() < _waypointThreshold) {
        RunTo(_current->Next());
        if (!_current) {
            Body().SetVelocity(Vector3::Zero);
            // The current point is null by now, so later steps return at the top and the actions
            // are not repeated.
            _onEscaped.PerformAction(GetSceneObject());
        }
    }
    // Tested again because the escape actions may have ended the run.
    if (_running) FaceVelocity(_rotationSpeed);
}

}  // namespace karvex::world
