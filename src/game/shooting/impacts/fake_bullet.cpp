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

void ShowEffect(const Ref<SceneObject>& effect, const HitInfo& hit) {
    if (effect) Destroy(Instantiate(effect, hit.point, Quaternion::LookRotation(hit.normal)), EffectSeconds);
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

void FakeBullet::Shoot(const HitInfo& hit, bool aiming, const BulletLook& look) {
    const Transform& muzzle = aiming ? *_scopeOrigin : *_hipOrigin;
    const float distance = std::max(Vector3::Distance(muzzle.Position(), hit.point), ShortestFlight);
    _runningBullets.push_back({
        .bulletInstance =
            Instantiate(look.tracer ? look.tracer : _bulletTemplate, muzzle.Position(), muzzle.Rotation()),
        .origin = muzzle.Position(),
        .hit = hit,
        .look = look,
        .speed = (look.speed != 0 ? look.speed : _speed) / distance,
    });
}

void FakeBullet::OnUpdate() {
    std::vector<Bullet> arrived;
    for (Bullet& bullet : _runningBullets) {
        if (bullet.delay > 0) {
            --bullet.delay;
            continue;
        }
        bullet.position += bullet.speed * Time::DeltaTime();
        if (bullet.bulletInstance) {
            bullet.bulletInstance->GetTransform().SetPosition(
                Vector3::Lerp(bullet.origin, bullet.hit.point, bullet.position));
        }
        if (bullet.position >= 1) arrived.push_back(bullet);
    }
    // The bullets that arrived are taken out before any of them is announced: a handler of `Ended` may fire again,
    // which adds to the list, and the list must not grow while it is walked.
    std::erase_if(_runningBullets, [](const Bullet& bullet) { return bullet.position >= 1; });
    for (const Bullet& bullet : arrived) Arrive(bullet);
}

void FakeBullet::Arrive(const Bullet& bullet) const {
    Ended();
    const HitInfo& hit = bullet.hit;
    if (hit.hitType == HitType::Flesh) ShowEffect(bullet.look.blood, hit);
    if (hit.hitType == HitType::Concrete) {
        ShowEffect(bullet.look.impact ? bullet.look.impact : _hitFX, hit);
        if (_instantiateHoles && _bulletHole) {
            const auto hole =
                Instantiate(_bulletHole, hit.point + hit.normal * HoleLift, Quaternion::LookRotation(hit.normal));
            if (hit.collider) hole->GetTransform().SetParent(hit.collider->GetTransform());
        }
    }
    Destroy(bullet.bulletInstance);
}

}  // namespace karvex::shooting
