#include "game/challenges/shootingrange/practice_range.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_controller.h"

namespace karvex::shootingrange {

using level::LevelController;

KARVEX_COMPONENT(RangeControl);
KARVEX_COMPONENT(RangeTarget);

void RangeControl::Lane::Describe(Fields& fields) {
    fields("Amplitude", Amplitude);
    fields("Distance", Distance);
    fields("Height", Height);
}

void RangeControl::Describe(Fields& fields) {
    fields("_lanes", _lanes);
    fields("_waveSize", _waveSize);
    fields("_targetSpacing", _targetSpacing);
    fields.Required("_targetTemplate", _targetTemplate);
    fields("_movingChance", _movingChance);
    fields("_movingTargetSpeed", _movingTargetSpeed);
    fields("_height", _height);
}

void RangeControl::OnStart() {
    level::EventManager::Listen(this, &RangeControl::OnNotifEvent);
}

void RangeControl::OnDestroy() {
    if (const Ref<level::EventManager> bus = level::EventManager::Instance()) bus->NotifEvent.UnsubscribeAll(this);
}

void RangeControl::OnNotifEvent(const level::Event& event) {
    if (event.eventType == level::EventType::MissionStart) _running = true;
}

void RangeControl::OnUpdate() {
    if (_running && WaveCleared()) NewWave();
}

bool RangeControl::WaveCleared() const {
    return std::none_of(_currentWave.begin(), _currentWave.end(),
                        [](const Ref<SceneObject>& target) { return target && target->ActiveSelf(); });
}

void RangeControl::NewWave() {
    for (const Ref<SceneObject>& target : _currentWave) {
        if (target) Destroy(target);
    }
    _currentWave.clear();
    // A scene authored without lanes or template has nowhere to put a wave and nothing to copy.
    if (_lanes.empty()) return;

    const int size = _waveSize.RandomInt();
    _laneCount.assign(_lanes.size(), 0);
    const Transform& origin = GetTransform();
    for (int i = 0; i < size; ++i) {
        const int laneIndex = Random::Range(0, static_cast<int>(_lanes.size()));
        const Lane& lane = _lanes[static_cast<std::size_t>(laneIndex)];
        int& count = _laneCount[static_cast<std::size_t>(laneIndex)];
        const float t = Random::Value();
        const Vector3 onLane = Vector3::Lerp(lane.Min(), lane.Max(), t);
        const Vector3 position = origin.TransformPoint(onLane) +
                                 origin.Forward() * (_targetSpacing * static_cast<float>(count)) +
                                 origin.Up() * _height.RandomValue();
        count = std::min(count + 1, MaxTargetsBehind);

        const Ref<SceneObject> target = Instantiate(_targetTemplate, position, Quaternion::Identity);
        // The copy takes the template's active state; a template stored switched off would make a wave that counts as
        // cleared at once.
        target->SetActive(true);
        _currentWave.push_back(target);
        if (Random::Value() < _movingChance) {
            // The lane's ends are taken where the range stands, as the target's x is, so that a range placed away
            // from the world's origin slides its targets along its own lanes.
            const float left = origin.TransformPoint(lane.Min()).x;
            const float right = origin.TransformPoint(lane.Max()).x;
            const float x = position.x;
            // A template authored without the target component stands still rather than failing the wave.
            if (const Ref<RangeTarget> moving = target->GetComponent<RangeTarget>()) {
                // Drawn one after the other, left end, right end, speed, since the order in which a call's
                // arguments are worked out is left open.
                const float min = Random::Range(left, x);
                const float max = Random::Range(x, right);
                const float speed = _movingTargetSpeed.RandomValue();
                moving->SetMoving(min, max, speed);
            }
        }
    }
}

void RangeTarget::Describe(Fields& fields) {
    fields("_hitFeedbackTime", _hitFeedbackTime);
    fields("_movingSpeedAccel", _movingSpeedAccel);
    fields.Method("OnHeadHit", &RangeTarget::OnHeadHit);
    fields.Method("OnBodyHitHigh", &RangeTarget::OnBodyHitHigh);
    fields.Method("OnBodyHitLow", &RangeTarget::OnBodyHitLow);
    fields.Method("Disable", &RangeTarget::Disable);
    fields.Method("OnEndedHitFeedback", &RangeTarget::OnEndedHitFeedback);
}

void RangeTarget::OnCreate() {
    _animator = GetComponent<Animator>();
    // Here and below: a target copied outside a mission (no level controller yet, or one being torn down) has no one
    // to tell, and goes on as a plain target.
    if (const Ref<LevelController> level = LevelController::Instance()) level->RegisterTarget(GetSceneObject());
}

void RangeTarget::SetMoving(float min, float max, float speed) {
    _movingSpeed = speed;
    _startPosition = GetTransform().Position();
    _minPosition = _startPosition;
    _minPosition.x = std::min(_startPosition.x, min);
    _maxPosition = _startPosition;
    _maxPosition.x = std::max(_startPosition.x, max);
    _movingRight = Random::Value() > 0.5F;
    _currentVelocity = Vector3::Zero;
    _moving = true;
}

void RangeTarget::OnUpdate() {
    if (!_moving) return;
    constexpr float TurnDistance = 0.05F;
    Transform& transform = GetTransform();
    const Vector3 end = _movingRight ? _maxPosition : _minPosition;
    // An acceleration authored as zero or less would make the smoothing time infinite or negative: take one second.
    const float smoothTime = _movingSpeedAccel > 0 ? 1 / _movingSpeedAccel : 1;
    transform.SetPosition(
        Vector3::SmoothDamp(transform.Position(), end, _currentVelocity, smoothTime, _movingSpeed, Time::DeltaTime()));
    const float x = transform.Position().x;
    if (_movingRight && x > _maxPosition.x - TurnDistance)
        _movingRight = false;
    else if (!_movingRight && x < _minPosition.x + TurnDistance)
        _movingRight = true;
}

void RangeTarget::OnHeadHit() {
    // A target that is already down takes no more hits, so a late head hit counts no second headshot.
    if (_disabled) return;
    if (const Ref<LevelController> level = LevelController::Instance()) level->ComputeHeadshot();
    Disable();
}

void RangeTarget::OnBodyHitHigh() {
    Disable();
}

void RangeTarget::OnBodyHitLow() {
    if (_disabled) return;
    if (!_lowHit) {
        _lowHit = true;
        return;
    }
    Disable();
}

void RangeTarget::Disable() {
    if (_disabled) return;
    // A template without an animator still goes down, only without its hit animation.
    if (_animator) _animator->SetTrigger("Hit");
    _disabled = true;
    if (const Ref<LevelController> level = LevelController::Instance()) level->OnTargetEliminated(GetSceneObject());
    Invoke("OnEndedHitFeedback", _hitFeedbackTime);
}

void RangeTarget::OnEndedHitFeedback() {
    GetSceneObject().SetActive(false);
}

}  // namespace karvex::shootingrange
