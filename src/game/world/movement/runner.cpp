#include "game/world/movement/runner.h"

#include <utility>

#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"
#include "game/world/people/person.h"
#include "game/world/people/person_target.h"

namespace karvex::world {
namespace {

constexpr float SearchStep = 0.3F;

}  // namespace

bool Arrival::Happen(SceneObject& object) {
    actions.PerformAction(object);
    if (deactivate) object.SetActive(false);
    if (destroy) Destroy(object);
    return !destroy;
}

void Runner::Describe(Fields& fields) {
    Movement::Describe(fields);
    fields("_runSpeed", _runSpeed);
    fields("_runAcceleration", _runAcceleration);
    fields("_waypointThreshold", _waypointThreshold);
    fields("_rotationSpeed", _rotationSpeed);
    fields("_waitTime", _waitTime);
    fields.Method("SetSpeed", &Runner::SetSpeed);
    fields.Method("Stop", &Runner::Stop);
}

void Runner::DescribeInjury(Fields& fields) {
    fields("_injurySpeedMultiplier", _injurySpeedMultiplier);
    fields("_cautionSpeedThreshold", _cautionSpeedThreshold);
}

void Runner::DescribeArrival(Fields& fields) {
    fields("_OnEscaped", _arrival.actions);
    fields("_deactivateOnEscaped", _arrival.deactivate);
    fields("_destroyOnEscaped", _arrival.destroy);
}

void Runner::Enable() {
    _animator = GetComponentInChildren<Animator>();
    if (_running) {
        _currentRunSpeed = _runSpeed.RandomValue();
    } else {
        Launch();
    }
}

void Runner::Launch() {
    // An object put away runs nowhere, and could not run the wait's routine.
    if (!GetSceneObject().ActiveInHierarchy()) return;
    _currentRunSpeed = _runSpeed.RandomValue();
    if (_waitTime == 0) return StartRunning();
    _delaying = true;
    StartRoutine(DelayedEnable(_waitTime));
}

Routine Runner::DelayedEnable(float waitTime) {
    BeginWait();
    co_await Seconds(waitTime);
    // A kill in the meantime has switched it off.
    if (Enabled()) StartRunning();
}

void Runner::StartRunning() {
    Movement::Enable();
    if (GetComponent<Person>()) {
        RaiseAlarm();
        LookAround(false);
        const bool shouts = _isAlarming && HasGoal() && !GetComponent<PersonTarget>();
        if (const Ref<PeopleShouting> shouter = shouts ? PeopleShouting::Instance() : nullptr) shouter->Shout();
    }
    _delaying = false;
    // The alarm runs the target's own actions, which may have taken it out of the scene.
    _running = GetSceneObject().ActiveInHierarchy();
    if (_running && !SetNewWaypoint()) _running = false;
}

void Runner::LookAround(bool lookingAround) const {
    if (_animator) _animator->SetBool("LookAround", lookingAround);
}

void Runner::RaiseAlarm() {
    if (!_isAlarming || _cautionThrowed || _currentRunSpeed < _cautionSpeedThreshold) return;
    if (const Ref<PersonTarget> target = GetComponent<PersonTarget>()) {
        _cautionThrowed = true;
        target->StartFlee();
    }
}

void Runner::DamageHit() {
    Movement::DamageHit();
    _currentInjuryMultiplier *= _injurySpeedMultiplier;
}

void Runner::SetSpeed(float speed) {
    _currentRunSpeed = speed;
    RaiseAlarm();
}

void Runner::Stop() {
    Body().SetVelocity(Vector3::Zero);
}

void Runner::OnFixedUpdate() {
    if (_delaying) Brake(_runAcceleration);
    if (_running) Run();
}

float Runner::RunAlong(Vector3 direction) {
    const Vector3 wanted =
        IsReactingToDamage() ? Vector3::Zero : direction * _currentRunSpeed * _currentInjuryMultiplier;
    ApproachVelocity(wanted, _runAcceleration);
    return wanted.Length();
}

void Runner::Arrive() {
    Body().SetVelocity(Vector3::Zero);
    // Over before the arrival's actions run: one that starts this movement again begins a new run, where a run still
    // under way would only draw a new speed and stand at the last point for good.
    _running = false;
    if (_arrival.Happen(GetSceneObject())) Disable();
}

void PathRunner::Describe(Fields& fields) {
    Runner::Describe(fields);
    fields("_lockedSpeedThreshold", _lockedSpeedThreshold);
    fields("_recalculateTime", _recalculateTime);
}

// The goal is not recorded as the one asked for: the next check asks for it again, and records it.
void PathRunner::HeadFor(Vector3 goal) {
    _target = goal;
    _currentPoint = AwaitingPath;
    _request.Stop();
    RequestPath();
}

void PathRunner::RequestPath() {
    // One search at a time: each failure moves the goal, which would otherwise start yet another in every step.
    if (!_request.IsRunning()) _request = StartRoutine(TryGetPath());
}

Routine PathRunner::TryGetPath() {
    // Only a path, or the object going, ends the search; a movement switched off meanwhile goes on asking.
    for (int tries = 0; !GetPath();) {
        WidenSearch(tries);
        co_await Seconds(_recalculateTime);
    }
}

void PathRunner::WidenSearch(int& tries) {
    _target += RandomGroundOffset() * (static_cast<float>(tries++) * SearchStep);
}

bool PathRunner::GetPath() {
    NavPath found;
    if (!Navigation::CalculatePath(GetTransform().Position(), _target, found)) return false;
    _path = std::move(found);
    _currentPoint = 0;
    _targetPosition = _path.corners.front();
    _timer = 0;
    return true;
}

void PathRunner::CheckAndRecalculatePath() {
    if (Vector3::Approximately(_target, _destination) && _timer < _recalculateTime) return;
    _timer = 0;
    _destination = _target;
    RequestPath();
}

// Until a path comes there is no corner to head for: the one before is behind it, or none was ever set.
void PathRunner::AwaitPath() {
    Brake(_runAcceleration);
    Face();
}

void PathRunner::Run() {
    CheckAndRecalculatePath();
    if (_currentPoint == AwaitingPath) return AwaitPath();

    const Vector3 offset = (_targetPosition - GetTransform().Position()).WithY(0);
    const float wantedSpeed = RunAlong(offset.Normalized());
    if (Body().Velocity().Length() < _lockedSpeedThreshold * wantedSpeed) _timer += Time::FixedDeltaTime();

    if (offset.Length() < _waypointThreshold) {
        if (++_currentPoint < static_cast<int>(_path.corners.size())) {
            _targetPosition = _path.corners[_currentPoint];
        } else {
            OnPathEnd();
        }
    }
    Face();
}

}  // namespace karvex::world
