#include "game/shooting/killcam/kill_cam.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/log.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "framework/core/utils/scene_utils.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/graphics/effects/radial_blur.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/level/controller/game_time.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/player/character_shooter.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/pellets.h"

namespace karvex::shooting {

using analytics::Analytics;
using level::GameTime;
using level::LevelController;

namespace {

/// In the barrel and beyond the victim the bullet flies this many metres a second for each unit of its speed.
constexpr float MetresPerSpeed = 75;
constexpr float ShortestWay = 0.001F;

Routine WaitForContent(Ref<weapons::WeaponData> weapon) {
    const Ref<campaign::LevelData> level = App::CurrentLevel();
    const std::string details = fmt::format("Weapon: {}|Level: {}", weapon->Name(), level ? level->Name() : "");
    Analytics::LogError("KillCam: Weapon is not ready", details);
    int attempts = 0;
    for (; !weapon->IsReady(); ++attempts) co_await NextFrame();
    Analytics::LogError("KillCam: Weapon is now ready", fmt::format("{}|Attempts: {}", details, attempts));
}

}  // namespace

KARVEX_COMPONENT(KillCam);

void KillCam::Describe(Fields& fields) {
    fields("_startOffset", _startOffset);
    fields("_timeScaleRecoverSpeed", _timeScaleRecoverSpeed);
    fields("_timeScaleCurve", _timeScaleCurve);
    fields("_followDistance", _followDistance);
    fields("_bulletSpeed", _bulletSpeed);
    fields("_bulletAcceleration", _bulletAcceleration);
    // Stands until a bullet model is made, which replaces it with the barrel's length behind the muzzle.
    fields("_bulletStartOffset", _bulletStartOffset);
    fields("_camSideFriction", _camSideFriction);
    fields("_camLookSpeed", _camLookSpeed);
    fields("_camLookForward", _camLookForward);
    fields("_camSideAmplitude", _camSideAmplitude);
    fields("_camSideSpeed", _camSideSpeed);
    fields("_camRoll", _camRoll);
    fields("_camEndFOV", _camEndFOV);
    fields("_deathFOVSpeed", _deathFOVSpeed);
    fields("_hitViewPullback", _hitViewPullback);
    fields("_hitableExtraPullback", _hitableExtraPullback);
    fields("_deathFOVCurve", _deathFOVCurve);
    fields("_hitableEndTimeScale", _hitableEndTimeScale);
    fields("_deathFOVIntensity", _deathFOVIntensity);
    fields("_deathCamFriction", _deathCamFriction);
    fields("_deathCamEvade", _deathCamEvade);
    fields("_deathCamRotate", _deathCamRotate);
    fields("_deathCamLift", _deathCamLift);
    fields("_deathCamMaxDistance", _deathCamMaxDistance);
    fields("_deathCamShakeIntensity", _deathCamShakeIntensity);
    fields("_deathCamShakeDuration", _deathCamShakeDuration);
    fields("_deathCamLookDuration", _deathCamLookDuration);
    fields("_soundVolumeDecay", _soundVolumeDecay);
    fields("_motionBlurCurve", _motionBlurCurve);
    fields.Required("_baseCamera", _baseCamera);
}

void KillCam::OnStart() {
    _cameras = GetComponentsInChildren<Camera>(true);
    _bulletSound = GetComponentInChildren<AudioSource>(true);
    // The base camera carries the rig's main camera, so the rig always has a first camera.
    _camStartFOV = _cameras.front()->fieldOfView;
    _baseCamera->SetActive(false);

    _radialBlur = _baseCamera->GetComponent<graphics::RadialBlur>();
    if (graphics::KarvexQualitySettings::InForce().CurrentQualityDescriptor().DisableKillCamEffects()) {
        Destroy(std::exchange(_radialBlur, nullptr));
    }
    if (!_bullet) StartRoutine(CreateBullet(nullptr));
}

Ref<Camera> KillCam::MainCamera() const {
    return _baseCamera->GetComponent<Camera>();
}

void KillCam::Reset() {
    GetSceneObject().SetActive(false);
    GameTime::SetTimeScale(1);
}

void KillCam::ChangeBullet(const Ref<SceneObject>& newBullet) {
    Destroy(std::exchange(_bullet, nullptr));
    StartRoutine(CreateBullet(newBullet));
}

Routine KillCam::CreateBullet(Ref<SceneObject> customTemplate) {
    const Ref<LevelController> level = LevelController::Instance();
    const Ref<weapons::WeaponData> data = level ? level->PlayerWeapon() : nullptr;
    if (!data) {
        Log::Warning("No Weapon");
        co_return;
    }
    if (!data->IsReady()) co_await WaitForContent(data);

    const Ref<SceneObject> model = data->Template();
    const Ref<Weapon> weapon = model ? model->GetComponent<Weapon>() : nullptr;
    if (!weapon || !weapon->KillCamBullet()) {
        Analytics::LogError(model ? "KillCam: Weapon template is misconfigured" : "KillCam: Weapon has no template",
                            "Weapon: " + data->Name());
        co_return;
    }
    const Ref<SceneObject> bullet = Instantiate(customTemplate ? customTemplate : weapon->KillCamBullet());
    if (!bullet) {
        Analytics::LogError("KillCam: Bullet instance is null", "Weapon: " + data->Name());
        co_return;
    }
    _bullet = bullet;
    _bulletStartOffset = -weapon->BarrelOffset();
    _bullet->GetTransform().SetParent(GetTransform());
    core::KarvexUtils::ResetLocal(_bullet->GetTransform());
    co_await NextFrame();
    // A bullet changed in the meantime has already gone.
    if (bullet) bullet->SetActive(false);
}

void KillCam::Show(const Ref<Transform>& start, const Ref<Transform>& target, Vector3 hitPoint) {
    _startTransform = start;
    if (!_bullet) StartRoutine(CreateBullet(nullptr));
    LevelController& level = *LevelController::Instance();
    level.SetState(level::LevelController::LevelState::KillCam);
    _isHitable = static_cast<bool>(target->GetComponent<Hitable>());

    const Transform& eye = level.Player()->CameraMovement()->GetTransform();
    _camPosition = eye.Position() + eye.TransformDirection(_startOffset);
    _baseCamera->SetActive(true);
    _baseCamera->GetTransform().SetPositionAndRotation(_camPosition, eye.Rotation());
    SetFieldOfView(_camStartFOV);
    if (_bullet) _bullet->SetActive(false);

    _startPosition = start->Position();
    // A way of no length (a target at the muzzle) is kept from dividing by zero, here and in the flight.
    _distance = std::max(Vector3::Distance(_startPosition, target->Position()), ShortestWay);
    _normalPosition = _bulletStartOffset / _distance;
    _bulletPosition = start->Position();
    _bulletRotation = start->Rotation();
    if (_bullet) _bullet->GetTransform().SetPositionAndRotation(_bulletPosition, _bulletRotation);

    _target = target;
    _running = true;
    _hitPoint = hitPoint;
    _endPosition = target->TransformPoint(hitPoint);
    _velocity = Vector3::Zero;

    const Vector2 sway = Random::InsideUnitCircle();
    _camOffset = Vector3::From(_camSideAmplitude);
    _camOffsetVelocity = Vector3::From(sway * _camSideSpeed);
    _lastTime.Restart();
    if (Random::Value() <= 0.5F) _deathCamRotate = -_deathCamRotate;
    GameTime::SetTimeScale(_timeScaleCurve.Evaluate(0));
    // Like every sound of the game, it is not started while the player has switched the sound off.
    if (_bulletSound && core::SoundSwitch::IsOn()) _bulletSound->Play();
    if (const auto pellets = _bullet ? _bullet->GetComponent<weapons::Pellets>() : nullptr) pellets->Enable();
}

void KillCam::SetFieldOfView(float degrees) const {
    for (const Ref<Camera>& camera : _cameras) camera->fieldOfView = degrees;
}

void KillCam::OnUpdate() {
    if (GameTime::Paused()) return;
    // A target or muzzle that is gone keeps its last place, and the flight goes on to its impact: the mission ends
    // only when `Finished` is raised, so a flight that stood still for a missing target would never let it end.
    if (_target) _endPosition = _target->TransformPoint(_hitPoint);

    if (_running) {
        const float step = _lastTime.Step();
        MoveBullet(step);
        FollowBullet(step);
        if (_normalPosition >= 1) Impact(step);
    }
    if (_death) {
        // After the impact nothing waits on the replay any more: without its target it stands still, unstamped.
        if (!_target) return;
        UpdateAftermath(_lastTime.Step());
    }
    _lastTime.Restart();
}

// The flight

void KillCam::MoveBullet(float step) {
    // The bullet turns to the hit point from where it stands, and the way behind the muzzle is measured from where
    // the muzzle was; then the muzzle's new place carries the bullet along.
    // On the hit point itself there is no way left to face, and the bullet keeps the heading it had.
    if (const Vector3 ahead = _endPosition - _bulletPosition; ahead.LengthSquared() > 0) {
        _bulletRotation = Quaternion::LookRotation(ahead);
    }
    _bulletCurrentSpeed = Lerp(_bulletCurrentSpeed, _bulletSpeed, step * _bulletAcceleration);
    _distance = std::max(Vector3::Distance(_startPosition, _endPosition), ShortestWay);
    const float waysPerSpeed = _normalPosition > 0 ? 1 : MetresPerSpeed / _distance;
    _normalPosition = std::min(_normalPosition + _bulletCurrentSpeed * waysPerSpeed * Time::DeltaTime(), 1.0F);

    if (_startTransform) _startPosition = _startTransform->Position();
    _bulletPosition = _startPosition + (_endPosition - _startPosition) * _normalPosition;
    PlaceBullet();
    Time::SetTimeScale(_timeScaleCurve.Evaluate(_normalPosition));
}

// The replay keeps the bullet's place itself, and goes on without a model where none could be made.
void KillCam::PlaceBullet() const {
    if (_bullet) _bullet->GetTransform().SetPositionAndRotation(_bulletPosition, _bulletRotation);
}

void KillCam::FollowBullet(float step) {
    constexpr float SwayStart = 0.02F;
    constexpr float FaintestBlur = 0.1F;

    const Vector3 forward = _bulletRotation * Vector3::Forward;
    _camPosition = _bulletPosition - forward * _followDistance.Evaluate(_normalPosition);
    if (_radialBlur) {
        _radialBlur->blurStrength = _motionBlurCurve.Evaluate(_normalPosition);
        _radialBlur->SetEnabled(_radialBlur->blurStrength > FaintestBlur);
    }
    if (_normalPosition > SwayStart) {
        _camOffsetVelocity -= _camOffset * (step * _camSideFriction);
        _camOffset += _camOffsetVelocity * step;
    }
    if (_bullet) _bullet->SetActive(_normalPosition > 0);

    Transform& camera = _baseCamera->GetTransform();
    camera.SetPosition(_camPosition + _bulletRotation * _camOffset);
    SetFieldOfView(Lerp(_camStartFOV, _camEndFOV, _normalPosition));

    const Vector3 up = Vector3::Up + camera.Right() * (Sign(_camOffset.x) * _camOffset.Length() * _camRoll);
    const Vector3 look = _bulletPosition - camera.Position() + forward * _camLookForward;
    camera.SetRotation(Quaternion::Slerp(camera.Rotation(), Quaternion::LookRotation(look, up), step * _camLookSpeed));
}

void KillCam::Impact(float step) {
    // A frame with no real time since the last has no rate to carry the bullet's flight over by.
    _velocity = step > 0 ? _bulletVelocity * (Time::DeltaTime() / step) : Vector3::Zero;
    _death = true;
    _running = false;
    Transform& camera = _baseCamera->GetTransform();
    camera.Translate(Vector3::Back * (_hitViewPullback * HitableExtraPullBack()));
    // Held until the camera first turns to the hit point, so that a mission without a look time keeps its view rather
    // than turning to no rotation at all. The engine has one listener for all sound, not one on this camera to switch
    // off.
    _deathLookTarget = camera.Rotation();
    Time::SetTimeScale(Time::TimeScale() * HitableEndTimeScale());
    Finished();
}

// After the impact

void KillCam::UpdateAftermath(float step) {
    const float deltaTime = Time::DeltaTime();
    if (_radialBlur) _radialBlur->SetEnabled(false);
    Time::SetTimeScale(Lerp(Time::TimeScale(), 1, step * _timeScaleRecoverSpeed * HitableEndTimeScale()));
    _bulletVelocity = _bulletRotation * Vector3::Forward * (MetresPerSpeed * _bulletCurrentSpeed);
    _bulletPosition += _bulletVelocity * deltaTime;
    PlaceBullet();
    SetFieldOfView(_deathFOVCurve.Evaluate(_deathCurrentTime * _deathFOVSpeed) * _deathFOVIntensity);

    if (_deathCurrentTime < _deathCamShakeDuration) {
        const float shake = _deathCamShakeIntensity * (1 - _deathCurrentTime / _deathCamShakeDuration);
        _baseCamera->GetTransform().Translate(Random::InsideUnitSphere() * shake, Space::World);
    }
    _deathLookTime += deltaTime;
    DriftCamera(deltaTime);
    if (_bulletSound) _bulletSound->SetVolume(_bulletSound->Volume() - _soundVolumeDecay * deltaTime);
    _deathCurrentTime += deltaTime;
}

void KillCam::DriftCamera(float deltaTime) {
    Transform& camera = _baseCamera->GetTransform();
    if (_deathLookTime > _deathCamLookDuration) {
        _velocity -= _velocity * (_deathCamFriction * deltaTime);
    } else {
        const Vector3 toHit = _endPosition - camera.Position();
        const Vector3 push = camera.TransformDirection({_deathCamRotate, _deathCamLift, _deathCamEvade});
        const float reach = (_deathCamMaxDistance - toHit.Length()) / _deathCamMaxDistance;
        _velocity += (push * reach - _velocity) * (_deathCamFriction * deltaTime);
        _deathLookTarget = Quaternion::LookRotation(toHit);
    }
    camera.Translate(_velocity * deltaTime, Space::World);
    camera.SetRotation(Quaternion::Lerp(camera.Rotation(), _deathLookTarget, _camLookSpeed * deltaTime));
}

}  // namespace karvex::shooting
