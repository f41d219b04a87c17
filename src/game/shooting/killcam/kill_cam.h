#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/math/curve.h"
#include "engine/scene/scene_object.h"
#include "game/shooting/player/real_time_step.h"

namespace karvex {
class AudioSource;
}

namespace karvex::graphics {
class RadialBlur;
}

namespace karvex::shooting {

/// Replays the winning shot: follows the bullet in slow motion from the muzzle, then drifts round the victim as time
/// recovers. One instance plays one replay.
class KillCam : public Component {
public:
    /// Once, at the impact.
    Signal<> Finished;

    void Describe(Fields& fields) override;

    /// `hitPoint` is in the target's frame.
    void Show(const Ref<Transform>& start, const Ref<Transform>& target, Vector3 hitPoint);
    void ChangeBullet(const Ref<SceneObject>& newBullet);
    void Reset();
    /// Makes the bullet model from the template, or from the weapon's kill-cam bullet without one.
    Routine CreateBullet(Ref<SceneObject> customTemplate);

    bool Running() const { return _running; }
    /// 0 at the muzzle, 1 at the hit point.
    float NormalPosition() const { return _normalPosition; }
    Ref<Camera> MainCamera() const;
    float HitableExtraPullBack() const { return _isHitable ? _hitableExtraPullback : 1; }
    float HitableEndTimeScale() const { return _isHitable ? _hitableEndTimeScale : 1; }

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnApplicationPause(bool /*paused*/) override { _lastTime.Restart(); }

    void SetFieldOfView(float degrees) const;
    // `step` is real time.
    void MoveBullet(float step);
    void PlaceBullet() const;
    void FollowBullet(float step);
    void Impact(float step);
    void UpdateAftermath(float step);
    void DriftCamera(float deltaTime);

    // Tuned on the level's kill cam. Curves are read at the bullet's place on its way.
    Vector3 _startOffset;
    float _timeScaleRecoverSpeed = 0;
    Curve _timeScaleCurve;
    Curve _followDistance;
    /// Whole ways in a second of game time.
    float _bulletSpeed = 0;
    float _bulletAcceleration = 0;
    float _bulletStartOffset = 0;
    float _camSideFriction = 0;
    float _camLookSpeed = 0;
    float _camLookForward = 0;
    Vector2 _camSideAmplitude;
    float _camSideSpeed = 0;
    float _camRoll = 0;
    float _camEndFOV = 0;
    float _deathFOVSpeed = 0;
    float _hitViewPullback = 0;
    float _hitableExtraPullback = 150;
    Curve _deathFOVCurve;
    float _hitableEndTimeScale = 0.9F;
    float _deathFOVIntensity = 0;
    float _deathCamFriction = 0;
    float _deathCamEvade = 0;
    float _deathCamRotate = 0;
    float _deathCamLift = 0;
    /// 1 where a scene sets none, as the push is divided by it.
    float _deathCamMaxDistance = 1;
    float _deathCamShakeIntensity = 0;
    float _deathCamShakeDuration = 0;
    float _deathCamLookDuration = 0;
    float _soundVolumeDecay = 0;
    Curve _motionBlurCurve;
    Ref<SceneObject> _baseCamera;

    // Found at the start.
    std::vector<Ref<Camera>> _cameras;
    /// The flight's sound, if the rig has one.
    Ref<AudioSource> _bulletSound;
    /// None when the rig has none or the quality settings turn the kill cam's effects off.
    Ref<graphics::RadialBlur> _radialBlur;
    float _camStartFOV = 0;

    // The replay.
    /// The model, which the replay can do without.
    Ref<SceneObject> _bullet;
    Ref<Transform> _target;
    Vector3 _hitPoint;
    /// Stamped at the end of each updated frame; gives the step since the last stamp.
    RealTimeStep _lastTime{0.02F};
    bool _running = false;
    Vector3 _velocity;
    /// Where the camera is anchored behind the bullet.
    Vector3 _camPosition;
    Vector3 _startPosition;
    Ref<Transform> _startTransform;
    Vector3 _camOffset;
    Vector3 _camOffsetVelocity;
    /// The length of the way from the muzzle to the hit point.
    float _distance = 0;
    float _normalPosition = 0;
    /// Game time since the impact: of the steering, and of the zoom and the shake.
    float _deathLookTime = 0;
    float _bulletCurrentSpeed = 0;
    Quaternion _deathLookTarget;
    float _deathCurrentTime = 0;
    bool _death = false;
    /// Whether the target is a destructible object. Private, so spelled with the leading underscore of every private
    /// field.
    bool _isHitable = false;
    /// The bullet's flight on after the impact; zero until then.
    Vector3 _bulletVelocity;

    // The replay keeps the bullet's place and heading itself, so that it goes on without a model where none could
    // be made, and the hit point's last place, so that a target that is gone before the impact still lets the
    // mission end (see `OnUpdate`).
    Vector3 _bulletPosition;
    Quaternion _bulletRotation;
    Vector3 _endPosition;
};

}  // namespace karvex::shooting
