/*
 * Each `Shoot` adds a record with its own bullet object to `_runningBullets`. `OnUpdate` holds the
 * record back for its delay, then moves the object in a straight line until its share of the way
 * reaches 1, and `Arrive` ends the flight. Nothing is tested for collision on the way: target,
 * normal and hit type are fixed at firing, so a target that moves meanwhile is not followed.
 */
#include "game/shooting/impacts/fake_bullet.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/scene/time.h"

namespace karvex::shooting {
namespace {

constexpr float EffectSeconds = 3;
constexpr float HoleLift = 0.05F;
/// Keeps the speed finite for a hit at the muzzle itself.
constexpr float ShortestFlight = 0.001F;

// An empty template shows nothing; otherwise the copy is removed after `EffectSeconds`.
void ShowEffect(const Ref<SceneObject>& effect, Vector3 point, Vector3 normal) {
    if (effect) Destroy(Instantiate(effect, point, Quaternion::LookRotation(normal)), EffectSeconds);
}

}  // namespace

KARVEX_COMPONENT(FakeBullet);

void FakeBullet::Describe(Fields& fields) {
    fields.Required("_hipOrigin", _hipOrigin);
    fields.Required("_scopeOrigin", _scopeOrigin);
    fields.Required("_bulletTemplate", _bulletTemplate);
    fields("_speed", _speed);
    fields("_hitFX", _hitFX);
    fields("_bulletHole", _bulletHole);
    fields("_instantiateHoles", _instantiateHoles);
}

void FakeBullet::Shoot(Vector3 target, Vector3 hitNormal, bool aiming, HitType hitType,
                       const Ref<SceneObject>& hitObject, const Ref<SceneObject>& customBullet,
                       const Ref<SceneObject>& customImpact, const Ref<SceneObject>& customBloody, float speed) {
    Bullet& bullet = _runningBullets.emplace_back();
    const Transform& muzzle = aiming ? *_scopeOrigin : *_hipOrigin;
    bullet.origin = muzzle.Position();
    bullet.target = target;
    bullet.bulletInstance =
        Instantiate(customBullet ? customBullet : _bulletTemplate, muzzle.Position(), muzzle.Rotation());
    const float distance = std::max(Vector3::Distance(muzzle.Position(), target), ShortestFlight);
    // Dividing by the distance turns units per second into shares of the way per second: at speed
    // 300 over 60 units it is 5, so the flight takes 0.2 seconds.
    bullet.speed = (speed != 0 ? speed : _speed) / distance;
    bullet.normal = hitNormal;
    bullet.targetOject = hitObject;
    bullet.delay = 2;
    bullet.hitType = hitType;
    bullet.customImpactEffect = customImpact;
    bullet.customBloodyEffect = customBloody;
}

void FakeBullet::OnUpdate() {
    _toRemove.clear();
    for (Bullet& bullet : _runningBullets) {
        // With a delay of 2, two updates pass at the muzzle and the third is the first to move the
        // bullet.
        if (bullet.delay >= 1) {
            --bullet.delay;
            continue;
        }
        bullet.position += bullet.speed * Time::DeltaTime();
        bullet.bulletInstance->GetTransform().SetPosition(Vector3::Lerp(bullet.origin, bullet.target, bullet.position));
        // Stored as a copy, because the original leaves `_runningBullets` before `Arrive` needs
        // its data.
        if (bullet.position >= 1) _toRemove.push_back(bullet);
    }
    // The bullets that arrived are taken out before any of them is announced: a handler of `Ended` may fire again,
    // which adds to the list, and the list must not grow while it is walked.
    std::erase_if(_runningBullets, [](const Bullet& bullet) { return bullet.position >= 1; });
    for (const Bullet& bullet : _toRemove) Arrive(bullet);
}

void FakeBullet::Arrive(const Bullet& bullet) const {
    Ended();
    if (bullet.hitType == HitType::Flesh) ShowEffect(bullet.customBloodyEffect, bullet.target, bullet.normal);
    // Concrete falls back to `_hitFX`, while flesh has no fallback; the other hit types show no
    // effect and leave no hole.
    if (bullet.hitType == HitType::Concrete) {
        ShowEffect(bullet.customImpactEffect ? bullet.customImpactEffect : _hitFX, bullet.target, bullet.normal);
        // A scene may leave holes on without a hole to leave.
        if (_instantiateHoles && _bulletHole) {
            const auto hole = Instantiate(_bulletHole, bullet.target + bullet.normal * HoleLift,
                                          Quaternion::LookRotation(bullet.normal));
            // As a child of what was hit, the hole moves along with it.
            if (bullet.targetOject) hole->GetTransform().SetParent(bullet.targetOject->GetTransform());
        }
    }
    Destroy(bullet.bulletInstance);
}

}  // namespace karvex::shooting
