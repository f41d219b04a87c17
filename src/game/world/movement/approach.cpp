#include "game/world/movement/approach.h"

#include <vector>

#include "engine/animation/animator.h"
#include "engine/math/scalar.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/time.h"
#include "framework/core/random/random_generator.h"
#include "game/world/current_mission.h"
#include "game/world/people/person.h"

namespace karvex::world {
namespace {

constexpr float NearestPointStep = 1.5F;

}  // namespace

KARVEX_COMPONENT(FollowShot);
KARVEX_COMPONENT(GoToClosestPointToPlayer);
KARVEX_COMPONENT(GoToVip);
KARVEX_COMPONENT(GoStraightToPlayer);
KARVEX_COMPONENT(SeekTarget);

// Following a miss raises no target's alarm and sets no crowd shouting, and its speed is its own: a hit makes it react
// without slowing it.
FollowShot::FollowShot() {
    _isAlarming = false;
    _injurySpeedMultiplier = 1;
}

void FollowShot::Describe(Fields& fields) {
    PathRunner::Describe(fields);
    fields("_stopDistance", _stopDistance);
    fields("_randomFollowOffset", _randomFollowOffset);
}

// Every miss re-targets the person, also in the middle of a run or of another miss's wait.
void FollowShot::HandleShotHit(Vector3 hitPoint) {
    if (!GetSceneObject().ActiveInHierarchy()) return;
    _animator = GetComponentInChildren<Animator>();
    _currentRunSpeed = _runSpeed.RandomValue();
    if (_waitTime != 0) {
        _delaying = true;
        StartRoutine(DelayedEnable(_waitTime, hitPoint));
    } else {
        StartRunning(hitPoint);
    }
}

Routine FollowShot::DelayedEnable(float waitTime, Vector3 hitPoint) {
    LookAround(true);
    co_await Seconds(waitTime);
    // A kill in the meantime has switched it off.
    if (Enabled()) StartRunning(hitPoint);
}

void FollowShot::StartRunning(Vector3 destiny) {
    _shotPoint = destiny;
    Runner::StartRunning();
}

bool FollowShot::CheckPathEnd() const {
    return Vector3::Distance(GetTransform().Position(), _target) < _stopDistance;
}

void FollowShot::OnCreate() {
    PathRunner::OnCreate();
    if (Signal<Vector3>* missed = CurrentMission::ShotMiss()) missed->Subscribe(this, &FollowShot::HandleShotHit);
}

void FollowShot::OnDisable() {
    if (Signal<Vector3>* missed = CurrentMission::ShotMiss()) missed->UnsubscribeAll(this);
}

bool FollowShot::SetNewWaypoint() {
    SetNewWaypoint(_shotPoint);
    return true;
}

void FollowShot::SetNewWaypoint(Vector3 target) {
    _finalTarget = target + RandomGroundOffset() * _randomFollowOffset;
    HeadFor(_finalTarget);
}

void FollowShot::OnPathEnd() {
    Stop();
    _running = false;
    LookAround(true);
}

void GoToClosestPointToPlayer::Describe(Fields& fields) {
    PathRunner::Describe(fields);
    DescribeInjury(fields);
    DescribeArrival(fields);
    fields("_reversePath", _reversePath);
    fields("_forceForwardFacing", _forceForwardFacing);
}

void GoToClosestPointToPlayer::Disable() {
    PathRunner::Disable();
    // Every movement that starts disables this one, and must not be pinned by it unless it has had its turn.
    if (_hasRun) Body().SetKinematic(true);
}

bool GoToClosestPointToPlayer::SetNewWaypoint() {
    const Ref<Transform> player = CurrentMission::Player();
    // A scene run without the player's rifle (a test scene, a preview) gives it nowhere to go, and it does not start.
    if (!player) return false;
    _hasRun = true;
    HeadFor(player->Position());
    return true;
}

void GoToClosestPointToPlayer::WidenSearch(int& tries) {
    if (const std::optional<Vector3> ground =
            Navigation::NearestPoint(_target, static_cast<float>(tries) * NearestPointStep)) {
        _target = *ground;
    } else {
        ++tries;
    }
}

GoToVip::GoToVip() {
    // It asks for a new path by the clock, stuck or not.
    _lockedSpeedThreshold = 0;
}

void GoToVip::Describe(Fields& fields) {
    Runner::Describe(fields);
    DescribeInjury(fields);
    DescribeArrival(fields);
    fields("_recalculateTime", _recalculateTime);
    fields("_reversePath", _reversePath);
    fields("_forceForwardFacing", _forceForwardFacing);
}

void GoToVip::Disable() {
    PathRunner::Disable();
    Stop();
}

bool GoToVip::SetNewWaypoint() {
    // Before a VIP is out the goal stays where it was; the search reads the VIP again at each try.
    if (const Ref<Transform> vip = CurrentMission::Vip()) _target = vip->Position();
    HeadFor(_target);
    return true;
}

bool GoToVip::GetPath() {
    const Ref<Transform> vip = CurrentMission::Vip();
    // Before a VIP is out, or in a mission without one, it stands and asks again after `_recalculateTime`.
    if (!vip) return false;
    _target = vip->Position();
    return PathRunner::GetPath();
}

void GoToVip::CheckAndRecalculatePath() {
    // The clock starts with the first path: before it the search's own retries are what ask again.
    if (!HasPath()) return;
    if (_timer >= _recalculateTime) {
        _timer = 0;
        RequestPath();
    }
    _timer += Time::FixedDeltaTime();
}

// Hits make it react without slowing it, and it raises a target's alarm at any speed.
GoStraightToPlayer::GoStraightToPlayer() {
    _injurySpeedMultiplier = 1;
    _cautionSpeedThreshold = -Infinity;
}

void GoStraightToPlayer::Describe(Fields& fields) {
    Runner::Describe(fields);
    DescribeArrival(fields);
    fields("_yOffset", _yOffset);
    fields("_lockedSpeedThreshold", _lockedSpeedThreshold);
    fields("_reversePath", _reversePath);
}

bool GoStraightToPlayer::SetNewWaypoint() {
    const Ref<Transform> player = CurrentMission::Player();
    // As for the closest point: without the player it does not start.
    if (player) _target = player->Position() + Vector3::Up * _yOffset.RandomValue();
    return static_cast<bool>(player);
}

void GoStraightToPlayer::Run() {
    const Vector3 offset = _target - GetTransform().Position();
    RunAlong(offset.Normalized());
    if (offset.Length() < _waypointThreshold) Arrive();
    FaceVelocity(_rotationSpeed);
}

// Its fields in the order of its own, which interleaves the seeking with the run's frame.
void SeekTarget::Describe(Fields& fields) {
    Movement::Describe(fields);
    fields("_runSpeed", _runSpeed);
    fields("_runAcceleration", _runAcceleration);
    fields("_waypointThreshold", _waypointThreshold);
    fields("_targetForSeeking", _targetForSeeking);
    fields("_tagForSeeking", _tagForSeeking);
    fields("_seeksPerson", _seeksPerson);
    fields("_seeksHitable", _seeksHitable);
    fields("_OnArrived", _arrival.actions);
    fields("_deactivateOnArrival", _arrival.deactivate);
    fields("_destroyOnArrival", _arrival.destroy);
    fields("_rotationSpeed", _rotationSpeed);
    fields("_injurySpeedMultiplier", _injurySpeedMultiplier);
    fields("_waitTime", _waitTime);
    fields("_lockedSpeedThreshold", _lockedSpeedThreshold);
    fields("_recalculateTime", _recalculateTime);
    fields("_cautionSpeedThreshold", _cautionSpeedThreshold);
    fields.Method("SetSpeed", &SeekTarget::SetSpeed);
    fields.Method("Stop", &SeekTarget::Stop);
}

Ref<SceneObject> SeekTarget::GetTarget() {
    if (_targetForSeeking) return _targetForSeeking;

    std::vector<Ref<SceneObject>> candidates;
    if (_seeksPerson) {
        for (const Ref<Person>& person : CurrentMission::Persons()) {
            if (person) candidates.emplace_back(&person->GetSceneObject());
        }
    }
    if (_seeksHitable) {
        for (const Ref<SceneObject>& hitable : CurrentMission::Hitables()) candidates.push_back(hitable);
    }
    std::erase_if(candidates,
                  [this](const Ref<SceneObject>& candidate) { return !candidate->CompareTag(_tagForSeeking); });
    _targetForSeeking = core::RandomUtils::Sample(candidates);
    return _targetForSeeking;
}

bool SeekTarget::SetNewWaypoint() {
    const Ref<SceneObject> target = GetTarget();
    if (target) HeadFor(target->GetTransform().Position());
    return static_cast<bool>(target);
}

}  // namespace karvex::world
