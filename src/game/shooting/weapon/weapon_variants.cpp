#include "game/shooting/weapon/weapon_variants.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/numbers.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/core/utils/number_utils.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/player/character_shooter.h"
#include "game/weapons/model/weapon_data.h"
#include "game/world/people/person.h"

namespace karvex::shooting {

using level::LevelController;
using world::Person;

KARVEX_COMPONENT(WeaponSpread);
KARVEX_COMPONENT(WeaponAreaDamage);
KARVEX_COMPONENT(WeaponCrossbow);
KARVEX_COMPONENT(ClipgroundBulletConstrain);

void WeaponSpread::Describe(Fields& fields) {
    Weapon::Describe(fields);
    fields("_headShotChance", _headShotChance).Range(0, 1);
    fields("_visibilityMask", _visibilityMask);
}

float WeaponSpread::MultiplySpreadByTargetDistanceFromPlayer(float spread, float distance) {
    if (distance >= spreadDistance) return spread;
    return spread * (spreadMaxSizeMultiplier - (spreadMaxSizeMultiplier - 1) * distance / spreadDistance);
}

void WeaponSpread::Clone(const Weapon& orig, float headshotChance, LayerMask visibilityMask) {
    Weapon::Clone(orig);
    _headShotChance = headshotChance;
    _visibilityMask = visibilityMask;
}

std::vector<HitInfo> WeaponSpread::ShootTest(const Ray& shootRay, LayerMask /*shootMask*/) {
    const weapons::Params params = Data()->UpgradedParams();
    const auto range = Data()->SpreadMaxHits();
    const int maxHits = std::min(RoundToInt((range.RandomValue() + range.RandomValue()) / 2), params.ShotCount());

    std::vector<HitInfo> hits;
    // The level never takes a person off its list: one that has been destroyed stays there as an empty reference.
    const auto pickFrom = [&](const auto& victims) {
        for (const auto& victim : victims) {
            if (!victim || std::ssize(hits) >= maxHits) continue;
            if (std::optional<HitInfo> hit = Pick(*victim, shootRay, params.Spread())) hits.push_back(*hit);
        }
    };
    pickFrom(LevelController::Instance()->PersonList());
    pickFrom(LevelController::Instance()->HitableList());
    while (std::ssize(hits) < params.ShotCount()) hits.push_back(FirePellet(shootRay, params.Spread()));
    return hits;
}

std::optional<HitInfo> WeaponSpread::Pick(Person& person, const Ray& ray, float spread) const {
    if (!person.GetSceneObject().ActiveInHierarchy() || !person.CanKill()) return {};
    const Ref<Collider> head = person.HeadHitCollider();
    const Ref<Collider> body = person.BodyHitCollider();
    // A figure without its hit colliders (not yet built, or broken content) cannot be aimed at, so it is passed over.
    if (!head || !body) return {};

    const Vector3 headPoint = head->GetTransform().Position();
    const Vector3 bodyPoint = body->GetTransform().Position();
    const float angle = std::min(Vector3::Angle(ray.direction, bodyPoint - ray.origin),
                                 Vector3::Angle(ray.direction, headPoint - ray.origin));
    if (angle > MultiplySpreadByTargetDistanceFromPlayer(spread, Vector3::Distance(bodyPoint, ray.origin))) return {};

    std::optional<HitInfo> hit;
    if (Random::Value() <= _headShotChance) {
        // Heads are spheres; one of another shape is tried at its centre, having no radius to scatter the point by.
        const SphereCollider* skull = head.As<SphereCollider>();
        hit = Reach(head, headPoint + Random::InsideUnitSphere() * (skull ? skull->Radius() : 0), ray);
    }
    if (!hit) hit = Reach(body, bodyPoint, ray);
    if (!hit) return {};
    hit->person = &person;
    hit->angle = angle;
    hit->hitType = FakeBullet::HitType::Flesh;
    return hit;
}

std::optional<HitInfo> WeaponSpread::Pick(Hitable& hitable, const Ray& ray, float spread) const {
    const Vector3 point = hitable.GetTransform().Position();
    const float angle = Vector3::Angle(ray.direction, point - ray.origin);
    std::optional<HitInfo> hit = angle <= spread ? Reach(hitable.GetComponent<Collider>(), point, ray) : std::nullopt;
    if (!hit) return {};
    hit->hitable = &hitable;
    hit->angle = angle;
    return hit;
}

std::optional<HitInfo> WeaponSpread::Reach(const Ref<Collider>& collider, Vector3 point, const Ray& ray) const {
    // A prop's origin may lie just outside its own collider, which hides nothing.
    const Ray back(point, ray.origin - point);
    for (const RaycastHit& cover : Physics::RaycastAll(back, Vector3::Distance(point, ray.origin), _visibilityMask)) {
        if (cover.collider != collider) return {};
    }
    return ComputePickedHit(collider, point, back.direction);
}

HitInfo WeaponSpread::FirePellet(const Ray& ray, float spread) const {
    const Vector3 offset = Vector3::From(Random::InsideUnitCircle() * std::tan(spread * DegreesToRadians));
    // Not scaled to unit length: the record keeps it so, and a miss ends 6000 of its lengths away.
    const Vector3 direction = ray.direction + Quaternion::LookRotation(ray.direction) * offset;
    const Ray pellet(ray.origin, direction);
    if (const std::optional<RaycastHit> hit = Physics::Raycast(pellet, TestDistance, _visibilityMask)) {
        return ComputeHit(nullptr, nullptr, *hit, direction, ray.origin, false);
    }
    HitInfo miss = ComputeMiss(ray);
    miss.point = ray.origin + direction * TestDistance;
    miss.normal = -direction;
    return miss;
}

void WeaponSpread::PerformDamages(std::vector<HitInfo>& hits) {
    LevelController& level = *LevelController::Instance();
    const float spread = Data()->UpgradedParams().Spread();
    for (HitInfo& hit : hits) {
        // 1 on the shot ray, 0 at the edge of the cone, below 0 for a close person caught by its widening. A weapon
        // without spread deals its whole damage, rather than a damage that is not a number.
        const float closeness = spread > 0 ? core::KarvexUtils::LinearTranfer(hit.angle, 0, spread, 1, 0) : 1;
        const float distance = Vector3::Distance(hit.point, level.Player()->GetTransform().Position());
        const double overDistance = Data()->DamageOverDistanceCurve().Evaluate(distance);
        const double falloff = Data()->DamageFalloffCurve().Evaluate(closeness);
        // Multiplied in the order of the damage rule, each product rounded in turn: the order shows in the last digit.
        if (hit.person && hit.person->IsFrozen()) {
            hit.person->ShatterFrozen();
        } else if (hit.person) {
            const bool headshot = hit.IsHeadShot();
            hit.killed = hit.person->TakeDamages(WeaponDamage(headshot) * overDistance * falloff, headshot, false);
            if (headshot && hit.killed) level.ComputeHeadshot();
        } else if (hit.hitable) {
            hit.hitable->Takehit(WeaponDamage(false) * falloff * overDistance, hit.point, hit.normal, hit.direction);
        }
    }
}

void WeaponAreaDamage::Describe(Fields& fields) {
    Weapon::Describe(fields);
    fields("_radius", _radius);
    fields.Required("_projectileTemplate", _projectileTemplate);
    fields("_delayMultiplier", _delayMultiplier);
    fields.Required("_weaponProjectile", _weaponProjectile);
}

void WeaponAreaDamage::StartUp() {
    Weapon::StartUp();
    _weaponProjectile->SetActive(true);
}

Routine WeaponAreaDamage::FireInternal() {
    _weaponProjectile->SetActive(false);
    return Weapon::FireInternal();
}

void WeaponAreaDamage::CustomShoot(const Ray& shootRay) {
    Instantiate(_projectileTemplate, shootRay.origin, Quaternion::LookRotation(shootRay.direction));
}

std::vector<HitInfo> WeaponAreaDamage::ShootTest(const Ray& shootRay, LayerMask shootMask) {
    std::vector<HitInfo> hits;
    if (const std::optional<RaycastHit> impact = Physics::Raycast(shootRay, TestDistance, shootMask)) {
        _lastHitPos = impact->point;
        Log::Info("shoot hit");
        hits = HitsAround(impact->point, shootRay.origin);
    }
    if (hits.empty()) hits.push_back(ComputeMiss(shootRay));
    return hits;
}

std::vector<HitInfo> WeaponAreaDamage::HitsAround(Vector3 impact, Vector3 origin) const {
    const LevelController& level = *LevelController::Instance();
    const auto offsetOf = [impact](const Component& victim) { return victim.GetTransform().Position() - impact; };

    std::vector<HitInfo> hits;
    // As for the spread, a destroyed person stays on the level's list as an empty reference.
    for (const Ref<Person>& person : level.PersonList()) {
        if (!person || !person->CanKill() || offsetOf(*person).Length() >= _radius) continue;
        const Ref<Collider> body = person->BodyHitCollider();
        // As for the spread: a figure without its body collider has nowhere to be hit.
        if (!body) continue;
        hits.push_back(ComputePickedHit(body, body->GetTransform().Position(), offsetOf(*person).Normalized()));
        hits.back().person = person;
    }
    for (const Ref<Hitable>& hitable : level.HitableList()) {
        if (!hitable || hitable->Destroyed() || offsetOf(*hitable).Length() >= _radius) continue;
        const Vector3 point = hitable->GetTransform().Position();
        hits.push_back(ComputePickedHit(hitable->GetComponent<Collider>(), point, offsetOf(*hitable).Normalized()));
        hits.back().hitable = hitable;
    }
    for (HitInfo& hit : hits) hit.origin = origin;
    return hits;
}

void WeaponCrossbow::Describe(Fields& fields) {
    Weapon::Describe(fields);
    fields.Required("_bowLoaded", _bowLoaded);
    fields.Required("_bowUnloaded", _bowUnloaded);
    fields.Required("_bolt", _bolt);
}

void WeaponCrossbow::StartUp() {
    Weapon::StartUp();
    ShowLoaded(true);
}

Routine WeaponCrossbow::FireInternal() {
    ShowLoaded(false);
    return Weapon::FireInternal();
}

void WeaponCrossbow::ReloadFinished() {
    _bolt->SetActive(true);
    _bowLoaded->SetActive(true);
    _bowUnloaded->SetActive(false);
}

void WeaponCrossbow::ShowLoaded(bool loaded) const {
    _bowLoaded->SetActive(loaded);
    _bowUnloaded->SetActive(!loaded);
    _bolt->SetActive(loaded);
}

namespace {

void TakePose(Transform& follower, const Transform& slot) {
    follower.SetLocalPosition(slot.LocalPosition());
    follower.SetRotation(slot.Rotation());
    follower.SetLocalScale(slot.LocalScale());
}

}  // namespace

void ClipgroundBulletConstrain::Describe(Fields& fields) {
    fields("clipGround", _clipGround);
    fields("bulletSlots", _bulletSlots);
}

void ClipgroundBulletConstrain::OnUpdate() {
    Transform& magazine = GetTransform();
    int cartridge = 0;
    // A magazine with fewer cartridges than set slots leaves the slots beyond its last cartridge unfilled.
    for (const Ref<Transform>& slot : _bulletSlots) {
        if (slot && cartridge < magazine.ChildCount()) TakePose(magazine.GetChild(cartridge++), *slot);
    }
    if (_clipGround) TakePose(magazine, *_clipGround);
}

}  // namespace karvex::shooting
