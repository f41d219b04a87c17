// What the player sees of a hit on a person.

#include <utility>

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_assets.h"
#include "engine/physics/rigidbody.h"
#include "game/graphics/blood_and_hit_fx_asset.h"
#include "game/graphics/rendering/wound_projector.h"
#include "game/world/current_mission.h"
#include "game/world/people/blood_puddle.h"
#include "game/world/people/person.h"
#include "game/world/people/person_model.h"

namespace karvex::world {
namespace {

constexpr int VelocityRestoreFrames = 3;
constexpr float GroundSearchDepth = 10;
constexpr float PuddleSecondsPerMetre = 6;

using BloodLevel = graphics::BloodAndHitFXAsset::Level;

// A build without the blood and hit asset shows no effects at all rather than failing every hit.
BloodLevel CurrentBlood() {
    const Ref<graphics::BloodAndHitFXAsset> asset = Person::BloodAndHitFx();
    return asset ? asset->GetParentalLevel() : BloodLevel();
}

/// The effect goes on the bone that carries the collider, so that scaled colliders do not scale it.
void PlaceHitEffect(SceneObject& effect, Vector3 point, Vector3 direction, const Transform& hit) {
    effect.GetTransform().SetParent(hit.Parent(), false);
    effect.GetTransform().SetPositionAndRotation(point, Quaternion::LookRotation(direction));
    effect.SetActive(true);
}

}  // namespace

Ref<graphics::BloodAndHitFXAsset> Person::BloodAndHitFx() {
    return graphics::BloodAndHitFXAsset::Load();
}

void Person::DoFeedBack(Vector3 shootPoint, Vector3 shootDirection, Transform& hitTransform, bool isPvp) {
    if (_currentHealth > 0) {
        // An inactive object can run no routine: a person that its own actions have put away shows no hit reaction.
        if (GetSceneObject().ActiveInHierarchy())
            StartRoutine(DamageFeedBack(shootPoint, shootDirection, &hitTransform));
    } else {
        KillFeedback(shootPoint, shootDirection, hitTransform, isPvp);
    }
}

Routine Person::DamageFeedBack(Vector3 shootPoint, Vector3 shootDirection, Ref<Transform> hitTransform) {
    if (!_alive) co_return;
    const bool isHead = hitTransform->CompareTag("Head");
    PlayAnimation(isHead ? "HitHead" : "HitBody");
    // None for a body hit at another weight, or for a blood level authored without the template.
    const Ref<SceneObject> effect = isHead || _bodyShotDamageMultiplier == 1 ? CurrentBlood().DamageHit() : nullptr;
    if (effect) PlaceHitEffect(*Instantiate(effect), shootPoint, shootDirection, *hitTransform);
    SendMessage("DamageHit");
    co_await Seconds(_hitReactionTime);
    SendMessage("DamageHitEnded");
}

void Person::KillFeedback(Vector3 shootPoint, Vector3 shootDirection, Transform& hitTransform, bool isPvp) {
    if (std::exchange(_dead, true)) return;

    const bool isHead = hitTransform.CompareTag("Head");
    if (_animator) {
        _animator->SetBool("Texting", false);
        if (!_model->HasRagdoll() || _isOnKillCam) _animator->SetTrigger(isHead ? "KillHead" : "KillBody");
        _animator->SetBool("Aim", false);
    }
    LeaveAttachment(_leftHandAttachment);
    LeaveAttachment(_rightHandAttachment);
    if (_isOnKillCam) {
        if (_animator) _animator->SetSpeed(1);
        // As for the hit reaction, a person put away by its own kill actions runs no routine.
        const bool canRestore = GetSceneObject().ActiveInHierarchy() && _rigidBody && !_rigidBody->IsKinematic();
        if (canRestore) StartRoutine(RestoreVelocity());
    }

    ShowKillEffects(shootPoint, shootDirection, hitTransform, isPvp);
    BecomeCorpse();
    FeedbackKilled();
    _onKilledFeedback.PerformAction(GetSceneObject());
    if (!_isOnKillCam) _model->OnKilled(isHead, shootDirection.Normalized(), false);
}

void Person::ShowKillEffects(Vector3 shootPoint, Vector3 shootDirection, Transform& hitTransform, bool isPvp) {
    const BloodLevel blood = CurrentBlood();
    // A blood level authored without this hit's template shows none, as one without a wall or ground effect does.
    if (const Ref<SceneObject> effect = _isOnKillCam ? blood.KillCamHit() : blood.KillHit()) {
        _hitFX = Instantiate(effect);
        // The effect's texture projector, which paints the wound on this person's own materials.
        const Ref<graphics::WoundProjector> projector = _hitFX->GetComponentInChildren<graphics::WoundProjector>();
        if (projector) projector->targetObject = &GetSceneObject();
        _hitTransform = &_hitFX->GetTransform();
        PlaceHitEffect(*_hitFX, shootPoint, shootDirection, hitTransform);
        if (projector && isPvp) projector->GetSceneObject().SetActive(false);
        CurrentMission::KeepKillHit(*_hitFX);
    }
    if (blood.WallFX() && CurrentMission::ShowsWallBlood()) {
        CurrentMission::KeepWallEffect(
            *Instantiate(blood.WallFX(), shootPoint, Quaternion::LookRotation(shootDirection)));
    }
}

Ref<Collider> Person::WalkingCollider() const {
    const Ref<Transform> child = GetTransform().Find("Collider");
    return child ? child->GetComponent<Collider>() : nullptr;
}

bool Person::IsSolid() const {
    const Ref<Collider> collider = WalkingCollider();
    return collider && !collider->IsTrigger();
}

void Person::BecomeCorpse() {
    if (const Ref<Collider> collider = WalkingCollider()) {
        if (!_keepColliderActiveAfterDeath) collider->SetTrigger(true);
        if (_deadPhysicsMaterial) collider->SetSharedMaterial(_deadPhysicsMaterial);
    }
    if (_rigidBody) _rigidBody->SetUseGravity(_useGravityWhenDead);
    if (_useGravityWhenDead) SetEnabled(false);
    if (_dynamicYLimiting) {
        GetTransform().Translate(Vector3::Up * _floorLimit, Space::World);
        _floorLimit = GetTransform().Position().y;
    }
}

Routine Person::RestoreVelocity() {
    _rigidBody->SetVelocity(_velocityBkp);
    for (int frame = 0; frame < VelocityRestoreFrames; ++frame) {
        co_await NextFrame();
        _rigidBody->SetVelocity(_velocityBkp);
    }
    _model->OnKilled(false, Vector3::Zero, true);
}

void Person::OnFallEnded() {
    _dying = false;
    const Ref<SceneObject> effect = CurrentBlood().GroundFX();
    if (effect && _hitTransform) StartRoutine(GroundFX(effect, _hitTransform));
}

Routine Person::GroundFX(Ref<SceneObject> effect, Ref<Transform> hitTransform) {
    while (hitTransform) {
        const Ray down(hitTransform->Position() + Vector3::Up, Vector3::Down);
        const std::optional<RaycastHit> ground = Physics::Raycast(down, GroundSearchDepth, _groundMask);
        if (!ground) {
            co_await EndOfFrame();
            continue;
        }

        const Ref<SceneObject> placed = Instantiate(effect, Vector3::Zero, effect->GetTransform().Rotation());
        if (const Ref<BloodPuddle> puddle = placed->GetComponent<BloodPuddle>()) {
            const float size = Random::Range(1.0F, 1.5F);
            puddle->BeginBloodPuddle(ground->point, ground->normal, size, PuddleSecondsPerMetre * size);
        }
        placed->GetTransform().SetPosition(ground->point + Vector3::Up * (0.05F * Random::Range(1.1F, 1.5F)));
        co_return;
    }
}

}  // namespace karvex::world
