#include "game/world/movement/wander.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"
#include "framework/core/random/random_generator.h"
#include "game/world/current_mission.h"
#include "game/world/movement/follow_path.h"
#include "game/world/movement/linked_waypoint.h"
#include "game/world/props/volume.h"

namespace karvex::world {
namespace {

/// A direction no longer than a hundredth of a millimetre stands still.
constexpr float StandingSquared = 1e-10F;

}  // namespace

KARVEX_COMPONENT(Wander);
KARVEX_COMPONENT(WanderWaypoint);

void Wander::Describe(Fields& fields) {
    Movement::Describe(fields);
    fields("_moveSpeed", _moveSpeed);
    fields("_acceleration", _acceleration);
    fields("_changeMinTime", _changeMinTime);
    fields("_changeMaxTime", _changeMaxTime);
    fields("_stopChance", _stopChance);
    fields("_rotationSpeed", _rotationSpeed);
    fields("_moveSpace", _moveSpace);
}

void Wander::Enable() {
    Movement::Enable();
    _enabled = true;
    // Enabled again while it wanders, it keeps the one routine that it has.
    if (!_changes.IsRunning()) _changes = StartRoutine(ChangeDirections());
}

void Wander::Disable() {
    _enabled = false;
    _moveDirection = Vector2::Zero;
    // The routine goes with it: left to wake once more, it would run on beside the one that a new enabling starts.
    _changes.Stop();
}

Routine Wander::ChangeDirections() {
    while (true) {
        co_await Seconds(Random::Range(_changeMinTime, _changeMaxTime));
        _moveDirection = Random::Value() < _stopChance ? Vector2::Zero : Random::InsideUnitCircle().Normalized();
    }
}

void Wander::OnFixedUpdate() {
    if (!_enabled) return;
    const Vector3 position = GetTransform().Position();
    if (_moveSpace && !_moveSpace->Contains(position))
        _moveDirection = (_moveSpace->Center() - position).XZ().Normalized();
    if (IsReactingToDamage()) _moveDirection = Vector2::Zero;
    if (_moveDirection.LengthSquared() >= StandingSquared) {
        const Vector3 wanted{_moveDirection.x * _moveSpeed, 0, _moveDirection.y * _moveSpeed};
        Body().AddForce((wanted - Body().Velocity()) * _acceleration, ForceMode::Acceleration);
    }
    FaceVelocity(_rotationSpeed);
}

void WanderWaypoint::Describe(Fields& fields) {
    Movement::Describe(fields);
    fields("_walkSpeed", _walkSpeed);
    fields("_walkAcceleration", _walkAcceleration);
    fields("_waypointThreshold", _waypointThreshold);
    fields("_rotationSpeed", _rotationSpeed);
    fields("_injurySpeedMultiplier", _injurySpeedMultiplier);
    fields("_startWaiting", _startWaiting);
    fields("_waitChance", _waitChance);
    fields("_waitInterval", _waitInterval);
    fields("_maxWaypointDistance", _maxWaypointDistance);
    fields("_lockedSpeedThreshold", _lockedSpeedThreshold);
    fields("_recalculateTime", _recalculateTime);
    fields("_waypointsInViewOnly", _waypointsInViewOnly);
    fields("_usePlayerSpotWaypointVisibility", _usePlayerSpotWaypointVisibility);
}

void WanderWaypoint::Enable() {
    _animator = GetComponentInChildren<Animator>();
    // A pause under way ends in walking already; starting again would run a second pause beside it.
    if (!_running && !_waiting) StartRunning();
}

void WanderWaypoint::Disable() {
    _running = false;
    // A walker stopped during a pause stays stopped: the pause would set it walking beside the movement that took over.
    _pause.Stop();
    _waiting = false;
}

void WanderWaypoint::DamageHit() {
    Movement::DamageHit();
    _currentInjuryMultiplier *= _injurySpeedMultiplier;
}

Routine WanderWaypoint::DelayedEnable(float waitTime) {
    if (_animator) _animator->SetBool("LookAround", true);
    if (const Ref<FollowPath> path = GetComponent<FollowPath>()) path->SetSpeed(0);
    co_await Seconds(waitTime);
    StartRunning();
}

void WanderWaypoint::StartRunning() {
    Movement::Enable();
    _currentWaypoint = GetClosestPoint();
    if (!_currentWaypoint || Vector3::Distance(GetTransform().Position(), _currentWaypoint->GetTransform().Position()) >
                                 _maxWaypointDistance) {
        return;
    }

    _timer = 0;
    _currentWalkSpeed = RandomRange(_walkSpeed.Min, _walkSpeed.Max);
    if (_startWaiting || RandomRange(0, 1) <= _waitChance) {
        Pause();
    } else {
        // As on every start, the first running step computes the way again, to a new point on the ring.
        _currentWaypointPosition = _currentWaypoint->RandomPosition();
        _running = Navigation::CalculatePath(GetTransform().Position(), _currentWaypointPosition, _path);
        _currentPoint = _running ? 0 : NoCorner;
        if (_running) _targetPosition = _path.corners.front();
    }
}

Ref<LinkedWaypoint> WanderWaypoint::GetClosestPoint() const {
    Ref<LinkedWaypoint> closest;
    float shortest = Infinity;
    for (const Ref<LinkedWaypoint>& waypoint : CurrentMission::LinkedWaypoints()) {
        const float distance =
            waypoint ? Vector3::Distance(waypoint->GetTransform().Position(), GetTransform().Position()) : Infinity;
        if (distance < shortest) {
            shortest = distance;
            closest = waypoint;
        }
    }
    return closest;
}

float WanderWaypoint::RandomRange(float min, float max) {
    return CurrentMission::Random().Range(min, max);
}

Ref<LinkedWaypoint> WanderWaypoint::NextWaypoint() const {
    if (!_currentWaypoint) return nullptr;
    return _usePlayerSpotWaypointVisibility ? _currentWaypoint->NextUsingIsVisible()
           : _waypointsInViewOnly           ? _currentWaypoint->NextInView()
                                            : _currentWaypoint->Next();
}

void WanderWaypoint::ChooseNextWaypoint() {
    // No corner until the way to the next waypoint is found; a walker left with no next waypoint stands.
    _currentPoint = NoCorner;
    _recalculatePath = true;
    _currentWaypoint = NextWaypoint();
}

void WanderWaypoint::Pause() {
    _currentPoint = NoCorner;
    _pause = StartRoutine(Waiting());
}

Routine WanderWaypoint::Waiting() {
    _waiting = true;
    co_await Seconds(RandomRange(_waitInterval.Min, _waitInterval.Max));
    _running = true;
    _waiting = false;
    ChooseNextWaypoint();
}

bool WanderWaypoint::FindPath() {
    _timer = 0;
    _recalculatePath = false;
    _destination = _currentWaypoint->GetTransform().Position();
    _currentWaypointPosition = _currentWaypoint->RandomPosition();
    const bool found = Navigation::CalculatePath(GetTransform().Position(), _currentWaypointPosition, _path);
    _currentPoint = found ? 0 : NoCorner;
    if (found) _targetPosition = _path.corners.front();
    return found;
}

void WanderWaypoint::CheckAndRecalculatePath() {
    if (!_currentWaypoint) return;
    const bool hasMoved = !Vector3::Approximately(_currentWaypoint->GetTransform().Position(), _destination);
    if (_recalculatePath || hasMoved || _timer >= _recalculateTime) FindPath();
}

void WanderWaypoint::OnFixedUpdate() {
    // A pause only slows it to a stand: its stuck clock runs while it has no way, and a new way asked for during the
    // pause would send it off before the pause ends.
    if (_waiting) return Brake(_walkAcceleration);
    if (!_running) return;

    CheckAndRecalculatePath();
    if (_currentPoint == NoCorner) {
        // Without a way to go it stands, which counts as being stuck, so the way is asked for again after the stuck
        // time; walking on at the last wanted velocity, it would never be stuck and never ask again.
        _targetVelocity = Vector3::Zero;
        _timer += Time::FixedDeltaTime();
    } else {
        WalkToCorner();
    }
    ApproachVelocity(_targetVelocity, _walkAcceleration);
    FaceVelocity(_rotationSpeed);
}

void WanderWaypoint::WalkToCorner() {
    const Vector3 offset = (_targetPosition - GetTransform().Position()).WithY(0);
    _targetVelocity = offset.Normalized() * (IsReactingToDamage() ? 0 : _currentWalkSpeed * _currentInjuryMultiplier);
    if (Body().Velocity().Length() < _lockedSpeedThreshold * _targetVelocity.Length()) _timer += Time::FixedDeltaTime();
    if (offset.Length() >= _waypointThreshold) return;
    if (++_currentPoint < static_cast<int>(_path.corners.size())) {
        _targetPosition = _path.corners[_currentPoint];
    } else {
        OnArrived();
    }
}

void WanderWaypoint::OnArrived() {
    const bool pauses = RandomRange(0, 1) <= _waitChance;
    _currentWalkSpeed = RandomRange(_walkSpeed.Min, _walkSpeed.Max);
    if (pauses) {
        _targetVelocity = Vector3::Zero;
        Pause();
    } else {
        ChooseNextWaypoint();
    }
}

}  // namespace karvex::world
