#include "game/shooting/weapon/weapon.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "game/campaign/model/level_data.h"
#include "game/graphics/effects/bill_board.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/player/real_time_step.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/scope.h"
#include "game/world/people/person.h"

namespace karvex::shooting {

using level::LevelController;
using world::Person;

KARVEX_COMPONENT(Weapon);

void Weapon::Describe(Fields& fields) {
    fields.Required("_muzzleTarget", _muzzleTarget);
    fields("_muzzleSlot", _muzzleSlot);
    fields("_scopeSlot", _scopeSlot);
    fields("_clipSlot", _clipSlot);
    fields.Required("_muzzleFireFx", _muzzleFireFx);
    fields("_fireDuration", _fireDuration);
    fields("_killCamBullet", _killCamBullet);
    fields("_barrelOffset", _barrelOffset);
    fields("_shootingSounds", _shootingSounds);
    fields("_silencedShootingSounds", _silencedShootingSounds);
    fields("_reloadingSounds", _reloadingSounds);
    fields("_animatedReloadingSounds", _animatedReloadingSounds);
    fields("_reloadingPosition", _reloadingPosition);
    fields("_reloadingRotation", _reloadingRotation);
}

void Weapon::StartUp() {
    // Each component makes its own flash, a variant cloned from the plain one too. The flash takes the model's layer,
    // which the weapon camera draws.
    _muzzleFire = Instantiate(_muzzleFireFx, _muzzleTarget);
    _muzzleFire->GetTransform().SetLocalPosition(Vector3::Zero);
    _muzzleFire->SetLayerRecursively(GetSceneObject().Layer());
    _muzzleFire->SetActive(false);
    const Ref<Transform> arms = GetTransform().Find("ArmsRig");
    _useProceduralReload = !arms || !arms->GetSceneObject().ActiveSelf();
}

void Weapon::OnDisable() {
    // Raising the scope ends the routine that would put the flash out.
    if (_muzzleFire) _muzzleFire->SetActive(false);
}

void Weapon::SetData(const Ref<weapons::WeaponData>& data) {
    _data = data;
    if (LevelController::Instance()->HideWeaponAttachments()) return;
    const weapons::Params params = data->UpgradedParams();
    SetParts(params.GetTemplateForPart("Scope"), params.GetTemplateForPart("Muzzle"),
             params.GetTemplateForPart("Clip"));
}

void Weapon::SetParts(const Ref<SceneObject>& scope, const Ref<SceneObject>& muzzle, const Ref<SceneObject>& clip) {
    Mount(_scope, scope, _scopeSlot);
    Mount(_muzzle, muzzle, _muzzleSlot);
    Mount(_clip, clip, _clipSlot);
    const Ref<weapons::Scope> optic = _scope ? _scope->GetComponent<weapons::Scope>() : nullptr;
    _scopeTarget = optic ? optic->ScopeTarget() : nullptr;
}

void Weapon::Mount(Ref<SceneObject>& mounted, const Ref<SceneObject>& part, const Ref<Transform>& slot) const {
    if (!part || !slot) return;
    Destroy(mounted);
    mounted = Instantiate(part, slot);
    mounted->GetTransform().SetLocalPose(Vector3::Zero, Quaternion::Identity, Vector3::One);
    // The part takes the model's layer, as the flash does, since only the weapon camera draws that layer.
    mounted->SetLayerRecursively(GetSceneObject().Layer());
}

void Weapon::Clone(const Weapon& orig) {
    _muzzleTarget = orig._muzzleTarget;
    _muzzleSlot = orig._muzzleSlot;
    _scopeSlot = orig._scopeSlot;
    _clipSlot = orig._clipSlot;
    _muzzleFireFx = orig._muzzleFireFx;
    _fireDuration = orig._fireDuration;
    _barrelOffset = orig._barrelOffset;
    _shootingSounds = orig._shootingSounds;
    _silencedShootingSounds = orig._silencedShootingSounds;
    _reloadingSounds = orig._reloadingSounds;
    _reloadingPosition = orig._reloadingPosition;
    _reloadingRotation = orig._reloadingRotation;
    _scope = orig._scope;
    _muzzle = orig._muzzle;
    _clip = orig._clip;
    _scopeTarget = orig._scopeTarget;
    _data = orig._data;
    _muzzleFire = orig._muzzleFire;
}

// The shot

std::vector<HitInfo> Weapon::ShootTest(const Ray& shootRay, LayerMask shootMask) {
    const Ray ray(shootRay.origin, shootRay.direction + GetSpreadDirection(shootRay));
    std::vector<HitInfo> hits;
    // The physics answers every crossing nearest first, so there is nothing left to sort.
    for (const RaycastHit& hit : Physics::RaycastAll(ray, TestDistance, shootMask)) {
        // A person's head and body colliders sit on the bones of its figure, below the object that carries it.
        const Ref<Person> person = hit.collider->GetComponentInParent<Person>();
        const Ref<Hitable> hitable = hit.collider->GetComponent<Hitable>();
        if (person) {
            if (!person->CanKill()) continue;
            if (!CheckDuplicatedHit(hits, person))
                hits.push_back(ComputeHit(person, nullptr, hit, ray.direction, ray.origin, false));
        }
        const bool stops = hitable ? !hitable->Destroyed() : !person;
        if (stops) {
            hits.push_back(ComputeHit(nullptr, hitable, hit, ray.direction, ray.origin, false));
            break;
        }
    }
    if (hits.empty()) hits.push_back(ComputeMiss(ray));
    return hits;
}

bool Weapon::CheckDuplicatedHit(const std::vector<HitInfo>& hitList, const Ref<Person>& person) {
    return std::ranges::find(hitList, person, &HitInfo::person) != hitList.end();
}

HitInfo Weapon::ComputeHit(const Ref<Person>& person, const Ref<Hitable>& hitable, const RaycastHit& hit,
                           Vector3 direction, Vector3 origin, bool miss) {
    HitInfo info;
    info.person = person;
    info.hitable = hitable;
    info.point = hit.point;
    info.normal = hit.normal;
    info.direction = direction;
    info.origin = origin;
    if (hit.collider) {
        info.collider = hit.collider;
        info.localPoint = hit.collider->GetTransform().InverseTransformPoint(hit.point);
    }
    if (person) {
        info.hitType = FakeBullet::HitType::Flesh;
    } else if (hitable || !miss) {
        info.hitType = FakeBullet::HitType::Concrete;
    }
    return info;
}

HitInfo Weapon::ComputeMiss(const Ray& ray) {
    RaycastHit nothing;
    nothing.point = ray.PointAt(TestDistance);
    nothing.normal = -ray.direction;
    return ComputeHit(nullptr, nullptr, nothing, ray.direction, ray.origin, true);
}

HitInfo Weapon::ComputePickedHit(const Ref<Collider>& collider, Vector3 point, Vector3 direction) {
    HitInfo hit;
    hit.collider = collider;
    hit.point = point;
    if (collider) hit.localPoint = collider->GetTransform().InverseTransformPoint(point);
    hit.normal = direction;
    hit.direction = direction;
    hit.hitType = FakeBullet::HitType::Concrete;
    return hit;
}

void Weapon::PerformDamages(std::vector<HitInfo>& hitInfos) {
    for (HitInfo& hit : hitInfos) {
        if (hit.person) {
            Hurt(hit);
        } else if (hit.hitable) {
            hit.hitable->Takehit(WeaponDamage(false), hit.point, hit.normal, hit.direction);
        }
    }
}

void Weapon::Hurt(HitInfo& hit) const {
    Person& person = *hit.person;
    if (person.IsFrozen()) return person.ShatterFrozen();

    LevelController& level = *LevelController::Instance();
    const bool headshot = hit.IsHeadShot();
    const double damage = level.HitKillEnabled() ? person.CurrentHealth() + 1 : WeaponDamage(headshot);
    hit.killed = person.TakeDamages(damage, headshot, false);
    if (headshot && hit.killed && person.IsTarget()) level.ComputeHeadshot();
}

double Weapon::WeaponDamage(bool headshot) const {
    if (const std::optional<int>& damage = WeaponDamageOverride()) {
        return headshot ? HeadshotWeaponDamageOverride().value_or(*damage) : *damage;
    }
    // A level scene opened without the application around it has no level data, and counts as a campaign level.
    const Ref<campaign::LevelData> level = LevelController::Data();
    return _data->UpgradedParams().DamageOutput(headshot, level && level->IsTournament(), level && level->IsArena());
}

// Spread

Vector3 Weapon::GetSpreadDirection(const Ray& shootRay) const {
    const float size = _data->UpgradedParams().Spread() * _data->SpreadCurve().Evaluate(_spreadAmount);
    return Quaternion::LookRotation(shootRay.direction) * (Random::InsideUnitSphere().WithZ(0) * size);
}

void Weapon::IncreaseSpread() {
    const Curve& curve = _data->SpreadCurve();
    _spreadAmount = curve.keys.empty() ? 0 : Clamp(_spreadAmount + _data->SpreadSensivity(), 0.0F, curve.Duration());
}

void Weapon::RecoverSpread() {
    _spreadAmount = std::max(0.0F, _spreadAmount - _data->SpreadRecoverSpeed() * Time::DeltaTime());
}

// The flash

void Weapon::FireFeedback() {
    if (GetSceneObject().ActiveInHierarchy()) StartRoutine(FireInternal());
}

// A flash of another kind (the crossbow's snap of the string) has no sprite to turn, nor a renderer to tint.
void Weapon::ShowFlash() const {
    if (const auto sprite = _muzzleFire->GetComponent<graphics::BillBoardSprite>()) sprite->SetRandomFrame();
    _muzzleFire->SetActive(true);
}

Routine Weapon::FireInternal() {
    // The kill cam's end destroys the flash, which may come before this or while it shows.
    if (!_muzzleFire) co_return;
    ShowFlash();
    co_await Seconds(_fireDuration);
    if (_muzzleFire) _muzzleFire->SetActive(false);
}

void Weapon::FireKillCam() {
    // An earlier kill cam of the level has destroyed the flash already.
    if (_muzzleFire) StartRoutine(GrowFlash());
}

Routine Weapon::GrowFlash() {
    constexpr float GrowthPerSecond = 0.6F;
    // As in `ShowFlash`, a flash may have no sprite and no renderer.
    if (const auto sprite = _muzzleFire->GetComponent<graphics::BillBoardSprite>()) sprite->SetRandomFrame();
    const float fullSize = _muzzleFire->GetTransform().LocalScale().x;
    _muzzleFire->SetActive(true);
    float size = 0.01F;
    _muzzleFire->GetTransform().SetLocalScale(Vector3::One * size);
    RealTimeStep clock(0.033333F);
    clock.Restart();

    co_await EndOfFrame();
    // The kill cam's impact destroys the flash while the level is still in the kill cam.
    while (_muzzleFire && LevelController::IsInState(level::LevelController::LevelState::KillCam)) {
        size += GrowthPerSecond * clock.Take();
        _muzzleFire->GetTransform().SetLocalScale(Vector3::One * size);
        if (const Ref<Renderer> renderer = _muzzleFire->GetComponent<Renderer>()) {
            renderer->OwnMaterial().SetColor("_TintColor", {0.5F, 0.5F, 0.5F, 0.5F * size / fullSize});
        }
        co_await EndOfFrame();
    }
}

void Weapon::KillCamOnFinished() {
    Destroy(_muzzleFire);
    GetSceneObject().SetActive(false);
}

}  // namespace karvex::shooting
