/*
 * Runs a person from creation to death or freezing, and back to life on a reset. Creation builds
 * the model and then sets up animation, attachments and health. A hit goes through TakeDamages,
 * which lowers health and, once none is left, ends in Freeze or Kill; both tell listeners and
 * switch the other behaviours on the object. The flags `_alive`, `_isFrozen`, `_dead` and
 * `_isOnKillCam` then steer the frame step, which feeds the animator and holds the body, and the
 * fixed step, which brakes a corpse. ResetRandomVariables clears those flags.
 */
#include "game/world/people/person.h"
#include "game/app/holdings.h"
#include "game/mods/effects/freeze_shot_mod.h"
#include "game/mods/model/mod_manager.h"

#include <fmt/core.h>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content_check.h"
#include "engine/content/resources.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_assets.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/random/random_generator.h"
#include "game/world/behaviour.h"
#include "game/world/current_mission.h"
#include "game/world/people/person_model.h"
#include "game/world/people/person_target.h"

namespace karvex::world {
namespace {

constexpr float KillCamAnimationSpeed = 0.5F;
constexpr float SpeedSmoothing = 10;
// Compared with the smoothed speed, so a person who halts counts as standing a little later: from
// 2, at 60 frames a second, about 17 frames pass before the value falls below 0.1.
constexpr float StandingSpeed = 0.1F;

}  // namespace

KARVEX_COMPONENT(Person);
KARVEX_COMPONENT(PersonFixedModel);

void Person::Describe(Fields& fields) {
    fields("_templateNames", _templateNames);
    fields("NpcVisualDatas", _npcVisualDatas);
    fields("_modelScale", _modelScale);
    fields("_hitReactionTime", _hitReactionTime);
    fields("_deadFriction", _deadFriction);
    fields("_OnKilled", _onKilled);
    fields("_OnKilledFeedback", _onKilledFeedback);
    fields("_OnDamageTaken", _onDamageTaken);
    fields("_increaseAwarenessOnDamage", _increaseAwarenessOnDamage);
    fields("_animationSpeed", _animationSpeed);
    fields("_preview", _preview);
    fields("_idleChangeMinTime", _idleChangeMinTime);
    fields("_idleChangeMaxTime", _idleChangeMaxTime);
    fields("_controllerName", _controllerName);
    fields("_bundlesController", _bundlesController);
    fields("_enabledIdles", _enabledIdles);
    fields("_groundMask", _groundMask);
    fields("_useGravityWhenDead", _useGravityWhenDead);
    fields("_continuePathWhenDead", _continuePathWhenDead);
    fields("_keepColliderActiveAfterDeath", _keepColliderActiveAfterDeath);
    fields("_deadPhysicsMaterial", _deadPhysicsMaterial);
    fields("_headShotDamageMultiplier", _headShotDamageMultiplier);
    fields("_bodyShotDamageMultiplier", _bodyShotDamageMultiplier);
    fields("_lockXZRotation", _lockXZRotation);
    fields("_dynamicYLimiting", _dynamicYLimiting);
    fields("_limitYPosition", _limitYPosition);
    fields("_floorLimit", _floorLimit);
    fields("_attachments", _attachments);
    fields("_attachmentLeaveSpeed", _attachmentLeaveSpeed);
    fields("_isTarget", _isTarget);
    DescribeMethods(fields);
}

void Person::DescribeMethods(Fields& fields) {
    // Kill has two overloads, so the cast is needed to pick the one without arguments, which
    // counts as a body shot.
    fields.Method("Kill", static_cast<void (Person::*)()>(&Person::Kill));
    fields.Method("TakeDamage", &Person::TakeDamage);
    fields.Method("Reset", &Person::Reset);
    fields.Method("SetAsTarget", &Person::SetAsTarget);
    fields.Method("PlayAnimation", &Person::PlayAnimation);
    fields.Method("SetRiding", &Person::SetRiding);
    fields.Method("SetGravity", &Person::SetGravity);
    fields.Method("AttachToHead", &Person::AttachToHead);
    fields.Method("AttachToBody", &Person::AttachToBody);
    fields.Method("AttachToLeftHand", &Person::AttachToLeftHand);
    fields.Method("AttachToRightHand", &Person::AttachToRightHand);
    fields.Method("DestroyHeadAttachment", &Person::DestroyHeadAttachment);
    fields.Method("DestroyBodyAttachment", &Person::DestroyBodyAttachment);
    fields.Method("DestroyLeftHandAttachment", &Person::DestroyLeftHandAttachment);
    fields.Method("DestroyRightHandAttachment", &Person::DestroyRightHandAttachment);
    fields.Method("LeaveRightHandAttachment", &Person::LeaveRightHandAttachment);
    fields.Method("LeaveRightHandAttachmentWithStop", &Person::LeaveRightHandAttachmentWithStop);
    fields.Method("CallDelayedUncontrolledOnRightAttachment", &Person::CallDelayedUncontrolledOnRightAttachment);
    fields.Method("OnFallEnded", &Person::OnFallEnded);
}

void Person::CheckContent(ContentReport& report) {
    for (const std::string& name : _templateNames) {
        // Load is virtual, so a kind of person with its own way of loading is checked by that same
        // way.
        const Ref<SceneObject> model = Load(name);
        if (!model || !model->GetComponent<PersonModel>())
            report.Error(fmt::format("there is no person model \"{}\"", name));
    }
    // An empty name is allowed and not reported.
    if (!_controllerName.empty() && !Resources::Load<AnimatorController>(_controllerName)) {
        report.Error(fmt::format("there is no animator controller \"{}\"", _controllerName));
    }
}

void Person::OnCreate() {
    PreAwake();
    // Either the content's flag or a PersonTarget beside the person makes it a target; a missing
    // component does not clear the flag.
    _isTarget = _isTarget || GetComponent<PersonTarget>();
    if (_preview) _preview->SetActive(false);
    _rigidBody = GetComponent<Rigidbody>();
    _model = CreateModel();
    // The steps below are skipped, so health stays 0 and no animator is set up on a person about
    // to go.
    if (!_model) return Destroy(GetSceneObject());
    InitAnimation();
    InitAttachments();
    SetMaxHealth(InitialMaxHealth());
}

void Person::OnStart() {
    CurrentMission::Register(*this);
    // The engine's animator writes no warnings of its own, so there is none to silence here.
    UpdateColliders();
}

// With an expected damage of 100 the person gets 50 health. A body shot of 100 then still kills at
// a multiplier of 0.5, as it leaves exactly 0.
double Person::InitialMaxHealth() const {
    return CurrentMission::ExpectedDamage() * 0.5;
}

void Person::UpdateColliders() {
    const auto scale = [](const Ref<Collider>& collider, float factor) {
        // Sets the scale rather than multiplying it, so the repeated call from Reset does not add
        // up. A factor of 0 or less leaves the collider as it is.
        if (collider && factor > 0) collider->GetTransform().SetLocalScale(Vector3::One * factor);
    };
    // Missions are tuned with the two settings crossed like this.
    scale(HeadHitCollider(), CurrentMission::BodyColliderScale());
    scale(BodyHitCollider(), CurrentMission::HeadColliderScale());
}

bool Person::TakeDamages(double damage, bool headshot, bool isExplosion) {
    // With 50 health, a headshot of 20 and a head multiplier of 3, 60 is taken off and -10
    // remains. Health may stay below 0 until Kill or Freeze sets it to 0.
    _currentHealth -= damage * (headshot ? _headShotDamageMultiplier : _bodyShotDamageMultiplier);
    if (CurrentMission::IsPlayerWeaponSilenced()) level::EventManager::ThrowEvent(level::EventType::ShotNoise);
    OnShot(damage, headshot);

    if (_currentHealth > 0) {
        if (_increaseAwarenessOnDamage) SendMessage("DamageTaken");
        _onDamageTaken.PerformAction(GetSceneObject());
        return false;
    }
    // The roll comes last, so explosions and hits on a frozen person never use one. Freeze leaves
    // `_alive` true, which is why the next deadly hit on a frozen person can still reach Kill and
    // go through.
    if (!isExplosion && !_isFrozen && RollFreeze()) {
        Freeze(headshot);
    } else {
        Kill(headshot);
    }
    return true;
}

bool Person::RollFreeze() const {
    // A scene run without the game around it (a test scene, a preview) has no mods to roll.
    mods::ModManager* manager = app::Holdings::Find<mods::ModManager>();
    mods::FreezeShotMod* freeze = nullptr;
    if (!manager || !manager->CheckEquippedMod(&freeze) || !freeze) return false;
    return freeze->RollFreezeChance(const_cast<Person&>(*this));
}

void Person::Kill(bool headshot) {
    // The second test stops a kill action that kills this person again: `_alive` is still true
    // while those actions run, so it alone would let the call recurse.
    if (!_alive || _isBeingKilled) return;
    _currentHealth = 0;
    _isBeingKilled = true;
    _onKilled.PerformAction(GetSceneObject());
    _isBeingKilled = false;

    // The flags change before the signals go out, so that listeners already see a dying person who
    // is no longer alive.
    _dying = true;
    _alive = false;
    Killed();
    PersontKilled(KilledInfo(headshot));
    // The engine animates every animator whether or not it is on screen, so a body out of view still falls.
    SwitchBehaviours(_continuePathWhenDead);
    Announce("OnKill", headshot);
}

void Person::Freeze(bool headshot) {
    if (!_alive) return;
    GetSceneObject().SetTag("ExplosionImmune");
    _currentHealth = 0;
    _isFrozen = true;
    Frozen();
    SwitchBehaviours(_continuePathWhenDead);
    if (IsDynamic() && !_continuePathWhenDead) _rigidBody->SetVelocity(_rigidBody->Velocity().WithY(0));
    Announce("OnFreeze", headshot);
}

void Person::ShatterFrozen() {
    if (!_isFrozen) return;
    // This path does not pass through Kill, so neither Killed nor the kill actions run. With
    // `_alive` cleared, a later Kill returns at once.
    _alive = false;
    if (const Ref<mods::FreezeController> ice = GetComponentInChildren<mods::FreezeController>())
        ice->ShatterExplosion();
    // Also without ice to break: the person is gone all the same, and a target must still count as eliminated, or
    // the mission could never be won.
    SendMessage("OnFreezeShatter");
}

// The person itself stays enabled, as its own steps still animate and brake the body. Passing true
// enables all behaviours on the object, including any that were off before.
void Person::SwitchBehaviours(bool enabled) {
    for (const Ref<Component>& component : GetComponents<Component>()) {
        // Every component of ours has a switch, the body, colliders, renderers and sounds too; a kill turns off only
        // the behaviours, or the body would stop falling and stop being hit.
        if (component && IsBehaviour(component)) component->SetEnabled(enabled || component == this);
    }
}

void Person::Announce(std::string_view message, bool headshot) {
    // Not as a message to the object, which the kill's own actions may have deactivated: the mission must still hear.
    const auto tellAll = [this](std::string_view method) {
        GetSceneObject().ForEachComponent([method](Component& component) { component.CallMethod(method); });
    };
    tellAll(message);
    if (headshot) tellAll("OnHeadshot");
}

void Person::Reset() {
    InitAnimation();
    InitAttachments();
    SetMaxHealth(InitialMaxHealth());
    UpdateColliders();
    ResetRandomVariables();
    if (_animator) ResetAnimationParams(*_animator);
    Destroy(_hitFX);
    SwitchBehaviours(true);
    // Comes last, so listeners find the person alive, at full health and with its behaviours on.
    OnPersonReset();
}

void Person::ResetRandomVariables() {
    _isOnKillCam = _isFrozen = _dead = _dying = false;
    _alive = true;
}

void Person::ResetAnimationParams(Animator& animator) {
    animator.ResetParameters();
    // Set after the parameters are reset, so that the reset cannot take the trigger away again.
    animator.SetTrigger("ResetTrigger");
}

bool Person::CanKill() const {
    // In Korea a living bystander gives false and a living target true; elsewhere being alive is
    // enough. Kill does not ask this itself, so callers must.
    return _alive && (!core::RuntimeInfo::IsKorea() || IsTarget());
}

void Person::SetIsOnKillCam(bool isOnKillCam) {
    // Saved on entry because Restrain then zeroes the body's velocity, while Animate still needs
    // the old speed. A second call with true during the kill cam would save the zeroed one.
    if (isOnKillCam && _rigidBody) _velocityBkp = _rigidBody->Velocity();
    _isOnKillCam = isOnKillCam;
}

Ref<Collider> Person::HeadHitCollider() const {
    return _model ? _model->HeadHitCollider() : nullptr;
}

Ref<Collider> Person::BodyHitCollider() const {
    return _model ? _model->BodyHitCollider() : nullptr;
}

bool Person::IsHeadVisibleFrom(Vector3 point, LayerMask mask) const {
    // A person that got no model removes itself at creation, and until then has no head to be seen.
    const Ref<Collider> head = HeadHitCollider();
    if (!head) return false;
    const std::optional<RaycastHit> hit = Physics::Linecast(point, head->GetTransform().Position(), mask);
    // A line that hits nothing also counts as not visible, so the mask must include the layer of
    // the head's collider.
    return hit && hit->collider == head;
}

void Person::PlayAnimation(std::string_view trigger) {
    if (_animator) _animator->SetTrigger(trigger);
}

void Person::SetRiding(bool isRiding) {
    // Needs a body. While riding it is kinematic, so IsDynamic is false and the briefing hold and
    // Restrain leave it alone.
    _rigidBody->SetKinematic(isRiding);
    if (isRiding) return;
    _rigidBody->SetUseGravity(true);
    _rigidBody->SetConstraints(RigidbodyConstraints::None);
}

void Person::SetGravity(bool gravity) {
    _rigidBody->SetUseGravity(gravity);
}

// Scenes are not edited inside the running game, so a person has no edit-time step that keeps it upright by
// `_lockXZRotation`: this runs only in play.
void Person::OnUpdate() {
    if (IsDynamic() && CurrentMission::IsBriefing()) {
        // Stops sideways movement during the briefing but keeps the vertical part, so a person
        // placed above the ground can still drop onto it.
        _rigidBody->SetVelocity({0, _rigidBody->Velocity().y, 0});
        _rigidBody->SetAngularVelocity(Vector3::Zero);
    }
    // Runs before Restrain, so the animator gets the velocity as physics left it, not the
    // restrained one.
    if (_animator) Animate();
    if (IsDynamic()) Restrain();
    if (_limitYPosition && _rigidBody && GetTransform().Position().y < _floorLimit) _rigidBody->SetUseGravity(false);
}

bool Person::IsDynamic() const {
    return _rigidBody && !_rigidBody->IsKinematic();
}

void Person::Animate() {
    const Vector3 velocity = _rigidBody ? _rigidBody->Velocity() : Vector3::Zero;
    // Once the kill has been shown the death plays at full speed, which the kill feedback has set; slowing it again
    // each frame would undo that at once.
    if (_isOnKillCam && !_dead) _animator->SetSpeed(KillCamAnimationSpeed);
    // On the kill cam the stored velocity keeps the legs moving while the body is held still.
    const float speed = (_isOnKillCam ? _velocityBkp : velocity).Length() * _animationSpeed;
    // From 0 towards 3, a frame of 0.02 s moves a fifth of the way, to 0.6, so sudden speed
    // changes do not jerk the animation.
    _moveSpeed = Lerp(_moveSpeed, speed, Time::DeltaTime() * SpeedSmoothing);
    _animator->SetFloat("Speed", _moveSpeed);
    _animator->SetFloat("SpeedY", velocity.y);
    // A minimum time of 0 turns idle variation off, and the list must hold something to sample
    // from.
    if (_moveSpeed < StandingSpeed && _idleChangeMinTime != 0 && !_enabledIdles.empty()) VaryIdle();
}

void Person::VaryIdle() {
    // The timer starts at 0, so the first idle plays as soon as the person stands. It runs down
    // only while standing, so walking pauses it.
    if (_timer <= 0) {
        _animator->SetTrigger(core::RandomUtils::Sample(_enabledIdles));
        _timer = Random::Range(_idleChangeMinTime, _idleChangeMaxTime);
    }
    _timer -= Time::DeltaTime();
}

void Person::Restrain() {
    if (_isOnKillCam && !_dead) _rigidBody->SetVelocity(Vector3::Zero);
    if (!_alive && !_continuePathWhenDead) _rigidBody->SetVelocity(_rigidBody->Velocity().WithY(0));
}

void Person::OnFixedUpdate() {
    // The force opposes sideways motion and shrinks with it: at velocity (2, -3, 0) and a friction
    // of 5 it is (-10, 0, 0). Falling is not braked.
    if (_dead && _rigidBody) _rigidBody->AddForce(-_rigidBody->Velocity().WithY(0) * _deadFriction);
}

void PersonFixedModel::Describe(Fields& fields) {
    Person::Describe(fields);
    fields("_fixedTemplate", _fixedTemplate);
}

}  // namespace karvex::world
