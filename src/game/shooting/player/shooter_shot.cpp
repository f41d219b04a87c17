// What a shot of the player's hits, and how that is reported and shown.

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/device/screen.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "framework/core/app/haptic_shooter.h"
#include "game/app/app.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/profilehub/social/achievement_manager.h"
#include "game/shooting/impacts/fake_bullet.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/killcam/kill_cam.h"
#include "game/shooting/player/character_shooter.h"
#include "game/shooting/weapon/weapon_bob.h"
#include "game/weapons/model/weapon_data.h"
#include "game/world/people/person.h"
#include "game/world/people/person_target.h"

namespace karvex::shooting {

using level::EventManager;
using level::LevelController;
using world::Person;

namespace {

constexpr float SightingDistance = 500;
constexpr float TipDistance = 600;

Ref<Person> LivingPersonAt(const std::optional<RaycastHit>& hit) {
    const Ref<Person> person = hit ? hit->collider->GetComponentInParent<Person>() : nullptr;
    return person && person->IsAlive() ? person : nullptr;
}

void React(const HitInfo& hit, Vector3 point) {
    // A person's entry always carries the body part it was hit on, which the reaction plays on; every weapon
    // leaves out a figure that has no collider to hit.
    if (hit.person && hit.collider) hit.person->DoFeedBack(point, -hit.direction, hit.collider->GetTransform(), false);
    if (hit.hitable) hit.hitable->DoFeedBack();
}

}  // namespace

// Looking through the reticle

void CharacterShooter::AimThroughReticle() {
    const int middleX = Screen::Width() / 2;
    const int middleY = Screen::Height() / 2;
    const Vector2 middle{static_cast<float>(middleX), static_cast<float>(middleY)};
    _offsetRay = _shotCamera->ScreenPointToRay(middle + _sightControl->GetShootOffset());
}

std::vector<HitInfo> CharacterShooter::ShootTest() {
    AimThroughReticle();
    return _weapon->ShootTest(_offsetRay, _shootMask);
}

const std::optional<HitInfo>& CharacterShooter::CheckHitTarget() {
    if (_checkHitFrame == Time::FrameCount()) return _checkHitOutput;
    _checkHitFrame = Time::FrameCount();
    _checkHitOutput.reset();

    AimThroughReticle();
    const std::optional<RaycastHit> hit = Physics::Raycast(_offsetRay, SightingDistance, _shootMask);
    if (!hit) return _checkHitOutput;

    // A collider on an inactive object is taken out of the physics world, so whatever the ray meets is active.
    HitInfo target;
    target.collider = hit->collider;
    target.person = hit->collider->GetComponentInParent<Person>();
    if (target.person && target.person->IsAlive()) {
        _checkHitOutput = target;
    } else {
        target.hitable = hit->collider->GetComponent<Hitable>();
        if (target.hitable && !target.hitable->Destroyed()) _checkHitOutput = target;
    }
    return _checkHitOutput;
}

void CharacterShooter::ComputeDistance() const {
    const Transform& eye = _cameraMovement->GetTransform();
    const auto hit = Physics::Raycast(Ray(eye.Position(), eye.Forward()), SightingDistance, _distanceMask);
    _sightControl->SetCurrentDistance(hit ? hit->distance : SightControl::NoDistance);
}

// The shot

Routine CharacterShooter::PerformShoot() {
    _hits = ShootTest();
    if (_prioritizeTargets) PrioritizeTargetList();
    if (_normalizeHitPoints) NormalizeHitPoins();
    // A shot test with no entry (a spread of no pellets) counts as a miss with no point to report.
    const bool miss = _hits.empty() || _hits.front().IsMiss();
    _weapon->PerformDamages(_hits);
    App::Achievements().RegisterKills(
        static_cast<int>(std::ranges::count_if(_hits, [](const HitInfo& hit) { return hit.person && hit.killed; })));
    ReportShot(miss);

    co_await NextFrame();
    OnAfterShot();
    co_await NextFrame();
    DoWeaponFeedback();
}

void CharacterShooter::PrioritizeTargetList() {
    const auto isTarget = [](const HitInfo& hit) {
        return hit.person && hit.person->GetComponent<world::PersonTarget>();
    };
    if (std::ranges::any_of(_hits, isTarget)) std::erase_if(_hits, std::not_fn(isTarget));
}

void CharacterShooter::NormalizeHitPoins() {
    for (HitInfo& hit : _hits) {
        if (!hit.person) continue;
        hit.localPoint = Vector3::Zero;
        hit.point = hit.InstantPoint();
    }
}

void CharacterShooter::ReportShot(bool miss) {
    if (miss) {
        const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        TestFakeShoot(_shotCamera->ScreenPointToRay(screen / 2));
        if (!_hits.empty()) ShotMiss(_hits.front().point);
    } else {
        LevelController::Instance()->SetShowWindDistanceTip(false);
        ShotHit(_hits);
    }
    ShotCallback(_weaponData->UniqueId(), _hits);
}

void CharacterShooter::TestFakeShoot(const Ray& ray) const {
    if (!LivingPersonAt(Physics::Raycast(ray, TipDistance, _shootMask))) return;
    LevelController::Instance()->SetShowWindDistanceTip(true);
    _sightControl->HighlightWindDistance();
}

// What is seen and heard of it

void CharacterShooter::DoWeaponFeedback() {
    if (!LevelController::IsInState(level::LevelController::LevelState::KillCam)) {
        ShowFeedbacks();
        _weapon->FireFeedback();
    }
    if (_haptic) _haptic->Shoot(_weaponData->HapticKind());
    PlayShootingSounds();
    if (!_weaponAnimation.empty() && _weaponAnimation.front()->GetSceneObject().ActiveInHierarchy()) {
        TriggerAnimators("Shoot");
    }
}

void CharacterShooter::PlayShootingSounds() const {
    const bool silenced = _weaponData->UpgradedParams().Silenced();
    core::AudioSourceExtensions::PlayOneShot(*_audioSource,
                                             silenced ? _weapon->SilencedShootingSounds() : _weapon->ShootingSounds());
}

float CharacterShooter::FlightTime(const HitInfo& hit) const {
    return _killDelay * Vector3::Distance(hit.point, GetTransform().Position());
}

// Before any shot (or after a spread of no pellets) there is no bullet to wait for.
float CharacterShooter::KillDelay() const {
    if (_hits.empty()) return 0;
    return _killDelay * _weapon->KillDelayMultiplier() *
           Vector3::Distance(_hits.front().point, GetTransform().Position());
}

void CharacterShooter::ShootTracer(const HitInfo& hit, bool aiming, const Ref<SceneObject>& tracer,
                                   const Ref<SceneObject>& impact, const Ref<SceneObject>& bloody) const {
    const Ref<SceneObject> hitObject = hit.collider ? &hit.collider->GetSceneObject() : nullptr;
    _bulletTrail->Shoot(hit.point, hit.normal, aiming, hit.hitType, hitObject, tracer, impact, bloody,
                        GetFakeBulletSpeed());
}

void CharacterShooter::ShowFeedbacks() {
    // Nothing to show before any shot, nor for a spread of no pellets.
    if (_hits.empty()) return;
    const bool aiming = _cameraMovement->IsAiming();
    const int pellets = _weapon->Data()->UpgradedParams().ShotCount();
    if (pellets >= 2) {
        // A special bullet lends its pellets its speed only: their tracers and impacts are the ordinary ones.
        for (int i = 0; i < pellets && i < std::ssize(_hits); ++i) {
            ShootTracer(_hits[i], aiming, nullptr, nullptr, nullptr);
            StartRoutine(Land({_hits[i]}, FlightTime(_hits[i])));
        }
        return;
    }
    if (_weapon->CustomShootFeedback()) {
        _weapon->CustomShoot(_offsetRay);
    } else {
        ShootTracer(_hits.front(), aiming, _customBulletVFX.tracingParticle, _customBulletVFX.impactParticle,
                    _customBulletVFX.bloodyParticle);
    }
    StartRoutine(Land(_hits, KillDelay()));
}

Routine CharacterShooter::Land(std::vector<HitInfo> hits, float delay) {
    co_await Seconds(delay);
    NotifyShot();
    for (const HitInfo& hit : hits) React(hit, hit.point);
}

void CharacterShooter::NotifyShot() const {
    if (!_weaponData->UpgradedParams().Silenced()) EventManager::ThrowEvent(level::EventType::ShotNoise);
    EventManager::ThrowEvent(level::EventType::Fired);
}

// The kill cam

void CharacterShooter::ChangeKillCamBullet(const Ref<SceneObject>& newBulletTemplate) {
    // A level without a kill cam has no bullet to change.
    if (_killCam) _killCam->ChangeBullet(newBulletTemplate);
}

void CharacterShooter::ShowKillCam() {
    // There is no main camera once every camera tagged as one is off.
    if (const Ref<Camera> main = Camera::Main()) main->SetEnabled(false);
    _cameraMovement->WeaponBob()->GetSceneObject().SetActive(true);
    _cameraMovement->SetEnableWeaponCamera(true);
    SetShowWeapon(true);
    for (const Ref<Animator>& animator : _weaponAnimation) animator->Play("WeaponIdle");
    _weapon->FireKillCam();
    _killCam->Finished.Subscribe(this, &CharacterShooter::KillCamHit);

    // The weapon camera's object carries the hands, so it stays active for the replay's cameras to see the rifle, but
    // its own camera goes off with the shot's: otherwise it would draw the hands from the player's eye over the replay.
    // The engine has one listener for all sound, not one on a camera, so there is none to switch over here or back in
    // `KillCamHit`.
    for (const Ref<Camera>& camera : _cameraMovement->GetComponentsInChildren<Camera>()) camera->SetEnabled(false);
    _scopeCam->SetActive(false);
}

void CharacterShooter::KillCamHit() {
    _killCam->Finished.Unsubscribe(this, &CharacterShooter::KillCamHit);
    NotifyShot();
    for (const HitInfo& hit : _hits) React(hit, hit.InstantPoint());
    if (_weapon) _weapon->KillCamOnFinished();
    _scopeCam->SetActive(true);
    _cameraMovement->ResetZoom();
}

}  // namespace karvex::shooting
