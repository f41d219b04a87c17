#include "game/world/people/killer.h"

#include <algorithm>

#include "base/errors.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/time.h"
#include "game/world/current_mission.h"
#include "game/world/people/person.h"
#include "game/world/people/person_weapon.h"

namespace karvex::world {
namespace {

constexpr float FacingDegrees = 2;

}  // namespace

KARVEX_COMPONENT(Killer);

void Killer::KillAction::KillTarget::Describe(Fields& fields) {
    fields("_targetPerson", _targetPerson);
    fields("_shotType", _shotType);
    fields("_highlightKiller", _highlightKiller);
    fields("_shotHitOffset", _shotHitOffset);
    fields("_overrideDirection", _overrideDirection);
    fields("_localDirectionOverride", _localDirectionOverride);
    fields("_maxDistance", _maxDistance);
}

void Killer::KillAction::Describe(Fields& fields) {
    fields("_targets", _targets);
    fields("_triggerTime", _triggerTime);
    fields("_triggerDelay", _triggerDelay);
    fields("_shotDuration", _shotDuration);
    fields("_triggerEvents", _triggerEvents);
    fields("_cancelEvents", _cancelEvents);
    fields("_once", _once);
}

void Killer::Describe(Fields& fields) {
    fields("_weaponHeight", _weaponHeight);
    fields("_animatorShootTrigger", _animatorShootTrigger);
    fields("_killActions", _killActions);
    fields("_lookSpeed", _lookSpeed);
    fields("_killPlayerDelay", _killPlayerDelay);
    fields("_visibilityMask", _visibilityMask);
    fields("_visibilityCheckInterval", _visibilityCheckInterval);
    fields("_rotateToVIP", _rotateToVIP);
    fields("_rotateWhenShooting", _rotateWhenShooting);
    fields("_followMovingPlayer", _followMovingPlayer);
    fields("_isShooting", _isShooting);
    fields("_enableVIPRotation", _enableVIPRotation);
    fields.Method("DoKillActions", &Killer::DoKillActions);
    fields.Method("DoKillAction", &Killer::DoKillAction);
    fields.Method("StartPlayerKill", &Killer::StartPlayerKill);
    fields.Method("StopPlayerKill", &Killer::StopPlayerKill);
    fields.Method("HighlightKiller", &Killer::HighlightKiller);
    fields.Method("Disable", &Killer::Disable);
}

void Killer::OnCreate() {
    level::EventManager::Listen(this, &Killer::HandleNotifEvent);
}

void Killer::OnDestroy() {
    if (const Ref<level::EventManager> bus = level::EventManager::Instance())
        bus->NotifEvent.Unsubscribe(this, &Killer::HandleNotifEvent);
    if (const Ref<Person> person = KillerPerson()) person->FeedbackKilled.UnsubscribeAll(this);
}

void Killer::OnStart() {
    // The engine's animators run whether or not they are seen, so there is no culling to switch off.
    _animator = GetComponentInChildren<Animator>();
    FindWeapon();
}

void Killer::FindWeapon() {
    if (_weapon) return;
    _weapon = GetComponentInChildren<PersonWeapon>();
    if (!_weapon) return;
    Person& person = *KillerPerson();
    person.Killed.Subscribe(_weapon.Get(), &PersonWeapon::StopShooting);
    person.Frozen.Subscribe(_weapon.Get(), &PersonWeapon::StopShooting);
}

void Killer::OnDisable() {
    // The gun keeps listening to the person's death and freezing: a killer that comes back (a respawned opponent)
    // and is shot again must fall silent at once, not only when its death is shown.
    // A killer whose person component has been removed, or that content has put on an object without one, has no
    // death to hear.
    const Ref<Person> person = KillerPerson();
    if (!person) return;
    // Once, however often it is switched off before the death is shown.
    person->FeedbackKilled.UnsubscribeAll(this);
    person->FeedbackKilled.Subscribe(this, &Killer::HandleFeedbackKilled);
}

void Killer::HandleFeedbackKilled() {
    KillerPerson()->FeedbackKilled.UnsubscribeAll(this);
    LowerWeapon();
}

void Killer::HandleNotifEvent(const level::Event& event) {
    if (!Enabled()) return;
    for (std::size_t index = 0; index < _killActions.size(); ++index) {
        KillAction& action = _killActions[index];
        if (MatchesAny(action.TriggerEvents(), event)) DoKillActions(static_cast<int>(index));
        if (MatchesAny(action.CancelEvents(), event)) action.SetDeactivated(true);
    }
    if (event.eventType == level::EventType::MissionStart) _timerEnabled = true;
}

void Killer::OnFixedUpdate() {
    if (_timerEnabled) {
        _timer += Time::FixedDeltaTime();
        for (KillAction& action : _killActions) {
            if (action.TimeTriggered() || !action.VerifyTimer(_timer)) continue;
            action.PerformKill(GetTransform());
            action.SetTimeTriggered(true);
        }
    }
    if (const Ref<Transform> vip = _rotateToVIP ? CurrentMission::Vip() : nullptr) {
        GetTransform().LookAt(vip->Position().WithY(GetTransform().Position().y));
    }
}

Killer::KillAction* Killer::GetPlayerKillTarget() {
    const auto found = std::ranges::find_if(_killActions, [](const KillAction& action) {
        return std::ranges::any_of(action.KillTargets(), [](const KillAction::KillTarget& target) {
            return target.ShotType() == ShotType::ShootPlayer;
        });
    });
    return found == _killActions.end() ? nullptr : &*found;
}

void Killer::DoKillActions(int index) {
    // The index comes from a mission's action list: one that names no action is a fault of the content, which the
    // list reports and skips, rather than a read past the end.
    if (index < 0 || index >= static_cast<int>(_killActions.size()))
        throw OutOfRangeError("There is no such kill action");
    if (_killActions[index].TriggerDelay() > 0) {
        // An inactive object can run no routine, so a killer put away by the mission does not wait out the delay.
        if (GetSceneObject().ActiveInHierarchy()) StartRoutine(DelayedKillCall(index));
    } else {
        _killActions[index].PerformKill(GetTransform());
    }
}

Routine Killer::DelayedKillCall(std::size_t index) {
    co_await Seconds(_killActions[index].TriggerDelay());
    if (CanAct()) _killActions[index].PerformKill(GetTransform());
}

Ref<Person> Killer::KillerPerson() const {
    return GetComponent<Person>();
}

bool Killer::CanAct() const {
    const Person& person = *KillerPerson();
    return person.IsAlive() && !person.IsFrozen();
}

bool Killer::IsInRange(const KillAction::KillTarget& target, const Transform& victim) const {
    return target.MaxDistance() == 0 ||
           Vector3::Distance(victim.Position(), GetTransform().Position()) <= target.MaxDistance();
}

void Killer::KillAction::PerformKill(Transform& fromTransform) {
    if (_deactivated) return;
    Killer& killer = *fromTransform.GetComponent<Killer>();
    killer.FindWeapon();
    if (_once && _fired) return;

    for (const KillTarget& target : _targets) {
        const bool isAtPlayer = target.ShotType() == ShotType::ShootPlayer;
        const Ref<Transform> victim = isAtPlayer              ? CurrentMission::Player()
                                      : target.TargetPerson() ? Ref(&target.TargetPerson()->GetTransform())
                                                              : nullptr;
        if (victim && !killer.IsInRange(target, *victim)) continue;

        // Before the shot, whose consequences may throw this action's own trigger.
        _fired = true;
        if (isAtPlayer) {
            killer.StartPlayerKill();
            continue;
        }
        if (victim) {
            killer.ShootPerson(*this, target);
        } else {
            killer.ShootAhead(*this, target);
        }
        if (target.HighlightKiller()) killer.HighlightKiller();
    }
}

void Killer::ShootPerson(const KillAction& action, const KillAction::KillTarget& target) {
    Person& victim = *target.TargetPerson();
    Transform& hit =
        (target.ShotType() == ShotType::HeadShot ? victim.HeadHitCollider() : victim.BodyHitCollider())->GetTransform();
    victim.Kill();

    const Vector3 point = hit.TransformPoint(target.ShotHitOffset());
    const Vector3 direction = target.OverrideDirection()
                                  ? GetTransform().TransformDirection(target.DirectionOverride())
                                  : point - (GetTransform().Position() + Vector3::Up * _weaponHeight);
    victim.DoFeedBack(point, direction.Normalized(), hit, false);
    if (_animator) _animator->SetTrigger("Shoot");
    if (_weapon) _weapon->ShootOnce(victim.GetTransform().Position(), action.ShotDuration());
}

void Killer::ShootAhead(const KillAction& action, const KillAction::KillTarget& target) {
    if (_animator) _animator->SetBool("Aim", true);
    _isShooting = true;
    if (_animator) _animator->SetFloat("AimAngle", 0);
    if (_enableVIPRotation) _rotateToVIP = true;
    if (!CanAct()) return;
    if (_weapon) _weapon->KeepShooting(GetTransform().Position() + GetTransform().Forward() * target.MaxDistance());
    StartRoutine(DelayedStopShooting(action.ShotDuration()));
}

Routine Killer::DelayedStopShooting(float seconds) {
    co_await Seconds(seconds);
    LowerWeapon();
}

void Killer::Aim(float angle) {
    if (_animator) {
        _animator->SetFloat("AimAngle", angle);
        _animator->SetBool("Aim", true);
    }
    _isShooting = true;
}

void Killer::LowerWeapon() {
    if (_weapon) _weapon->StopShooting();
    if (_animator) _animator->SetBool("Aim", false);
}

void Killer::StartPlayerKill() {
    // A killer put away by the mission can run no routine, and a gunman who is not there must not kill the player.
    if (GetSceneObject().ActiveInHierarchy()) StartRoutine(PlayerKill());
}

void Killer::StopPlayerKill() {
    StopAllRoutines();
    LowerWeapon();
    for (KillAction& action : _killActions) action.SetFired(false);
}

void Killer::HighlightKiller() {
    if (Enabled() && KillerPerson()->IsAlive()) ThrowAsSender(level::EventType::HighlightKiller);
}

void Killer::ThrowAsSender(level::EventType type) const {
    level::EventManager::ThrowEvent(type, &KillerPerson()->BodyHitCollider()->GetSceneObject());
}

bool Killer::IsVisible() const {
    if (_visibilityMask == 0) return true;
    const Ref<Transform> player = CurrentMission::Player();
    return player && KillerPerson()->IsHeadVisibleFrom(player->Position(), _visibilityMask);
}

Routine Killer::PlayerKill() {
    while (!IsVisible()) co_await Seconds(_visibilityCheckInterval);
    const Ref<Transform> player = CurrentMission::Player();
    // A scene run without the player's rifle (a test scene, a preview) has nobody to aim at. A killer frozen while it
    // waited for a line of sight ends here too, as one shot or frozen while it aims does below: a block of ice neither
    // warns the others that it shoots nor turns to the player.
    if (!player || !CanAct()) co_return;
    SendMessage("ShootPlayer");

    float aimingTime = 0;
    float sightClock = 0;
    bool isFiring = false;
    do {
        co_await FixedStep();
        // A killer that has been shot or frozen while it aims stops at once: a body or a block of ice does not turn
        // to follow the player, and it could not kill anyway.
        if (!player || !CanAct()) co_return;
        const bool isFacing = TrackPlayer(*player, sightClock);
        aimingTime += Time::FixedDeltaTime();
        if (!isFacing || isFiring) continue;

        isFiring = true;
        if (_weapon && _followMovingPlayer) _weapon->KeepShooting(player);
        if (_weapon && !_followMovingPlayer) _weapon->KeepShooting(player->Position());
    } while (aimingTime < _killPlayerDelay);

    if (Enabled() && CanAct()) ThrowAsSender(level::EventType::Killed);
}

bool Killer::TrackPlayer(const Transform& player, float& sightClock) {
    if (sightClock > _visibilityCheckInterval) {
        if (!IsVisible()) SendMessage("OnLostSightOfPlayer");
        sightClock = 0;
    }
    sightClock += Time::FixedDeltaTime();

    Transform& transform = GetTransform();
    const Vector3 offset = player.Position() - transform.Position();
    Aim(Vector3::Angle(offset.WithY(0), offset.Normalized()));
    if (!_rotateWhenShooting) return true;

    const Quaternion facing = Quaternion::LookRotation(offset.WithY(0));
    transform.SetRotation(Quaternion::Lerp(transform.Rotation(), facing, _lookSpeed * Time::FixedDeltaTime()));
    return Quaternion::Angle(transform.Rotation(), facing) < FacingDegrees;
}

}  // namespace karvex::world
