#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "framework/core/utils/number_utils.h"

namespace karvex {
class Animator;
}
namespace karvex::level {
struct Event;
}

namespace karvex::shootingrange {

/// An endless practice range for an ordinary mission: from the mission's start it puts up waves of targets on its
/// lanes, some sliding sideways, and the next wave once every target of the last one is down. The lanes' ends are not
/// drawn as editing aids: this engine has no scene editor to show them in.
class RangeControl : public Component {
public:
    /// One lane, ahead of the range's origin.
    struct Lane {
        void Describe(Fields& fields);
        /// The lane's middle, and its two ends, in the range's own space.
        Vector3 Center() const { return {0, Height, Distance}; }
        Vector3 Min() const { return {-Amplitude / 2, Height, Distance}; }
        Vector3 Max() const { return {Amplitude / 2, Height, Distance}; }

        float Amplitude = 0;
        float Distance = 0;
        float Height = 0;
    };

    /// Targets placed one behind the other on a lane stand at most this many spacings back.
    static constexpr int MaxTargetsBehind = 3;

    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnNotifEvent(const level::Event& event);
    bool WaveCleared() const;
    void NewWave();

    std::vector<Lane> _lanes;
    core::KarvexUtils::Range _waveSize;
    float _targetSpacing = 0;
    Ref<SceneObject> _targetTemplate;
    float _movingChance = 0;
    core::KarvexUtils::Range _movingTargetSpeed;
    core::KarvexUtils::Range _height;

    std::vector<Ref<SceneObject>> _currentWave;
    bool _running = false;
    std::vector<int> _laneCount;
};

/// A practice target: it goes down on a head hit, a high body hit or two low ones, and may slide between two ends.
/// Its two ends are not drawn as editing aids either, for want of a scene editor.
class RangeTarget : public Component {
public:
    void Describe(Fields& fields) override;

    bool IsDisabled() const { return _disabled; }
    bool Moving() const { return _moving; }
    /// Slides between the lower of `min` and its x and the higher of `max` and its x, at up to `speed`.
    void SetMoving(float min, float max, float speed);

    void OnHeadHit();
    void OnBodyHitHigh();
    void OnBodyHitLow();
    void Disable();
    void OnEndedHitFeedback();

private:
    void OnCreate() override;
    void OnUpdate() override;

    float _hitFeedbackTime = 0.5F;
    float _movingSpeedAccel = 1;
    Ref<Animator> _animator;
    bool _lowHit = false;
    bool _disabled = false;
    bool _moving = false;
    float _movingSpeed = 0;
    Vector3 _currentVelocity;
    Vector3 _startPosition;
    Vector3 _minPosition;
    Vector3 _maxPosition;
    bool _movingRight = false;
};

}  // namespace karvex::shootingrange
