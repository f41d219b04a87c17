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

void Killer::KillTarget::Describe(Fields& fields) {
    fields("_targetPerson", targetPerson);
    fields("_shotType", shotType);
    fields("_highlightKiller", highlightKiller);
    fields("_shotHitOffset", shotHitOffset);
    fields("_overrideDirection", overrideDirection);
    fields("_localDirectionOverride", localDirectionOverride);
    fields("_maxDistance", maxDistance);
}

void Killer::KillAction::Describe(Fields& fields) {
    fields("_targets", targets);
    fields("_triggerTime", triggerTime);
    fields("_triggerDelay", triggerDelay);
    fields("_shotDuration", shotDuration);
    fields("_triggerEvents", triggerEvents);
    fields("_cancelEvents", cancelEvents);
    fields("_once", once);
}

void Killer::Describe(Fields& fields) {
    fields("_weaponHeight", _weaponHeight);
    fields("_killActions", _killActions);
    fields("_lookSpeed", _lookSpeed);
    fields("_killPlayerDelay", _killPlayerDelay);
    fields("_visibilityMask", _visibilityMask);
    fields("_visibilityCheckInterval", _visibilityCheckInterval);
    fields("_rotateToVIP", _rotateToVip);
    fields("_rotateWhenShooting", _rotateWhenShooting);
    fields("_followMovingPlayer", _followMovingPlayer);
    fields("_enableVIPRotation", _enableVipRotation);
    fields.Method("DoKillActions", &Killer::DoKillActions);
    fields.Method("DoKillAction", &Killer::DoKillAction);
    fields.Method("StartPlayerKill", &Killer::StartPlayerKill);
    fields.Method("StopPlayerKill", &Killer::StopPlayerKill);
    fields.Method("HighlightKiller", &Killer::HighlightKiller);
    fields.Method("Disable", &Killer::Disable);
}

void Killer::OnCreate() {
    _person = GetComponent<Person>();
    level::EventManager::Listen(this, &Killer::HandleNotifEvent);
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
    _person->Killed.Subscribe(_weapon.Get(), &PersonWeapon::StopShooting);
    _person->Frozen.Subscribe(_weapon.Get(), &PersonWeapon::StopShooting);
}

void Killer::OnDisable() {
    // The gun keeps listening to the person's death and freezing: a killer that comes back (a respawned opponent)
    // and is shot again must fall silent at once, not only when its death is shown.
    if (!_person) return;
    _person->FeedbackKilled.UnsubscribeAll(this);
    _person->FeedbackKilled.Subscribe(this, &Killer::HandleFeedbackKilled);
}

void Killer::HandleFeedbackKilled() {
    _person->FeedbackKilled.UnsubscribeAll(this);
    LowerWeapon();
}

void Killer::HandleNotifEvent(const level::Event& event) {
    if (!Enabled()) return;
    for (std::size_t index = 0; index < _killActions.size(); ++index) {
        KillAction& action = _killActions[index];
        if (MatchesAny(action.triggerEvents, event)) DoKillActions(static_cast<int>(index));
        if (MatchesAny(action.cancelEvents, event)) action.deactivated = true;
    }
    if (event.eventType == level::EventType::MissionStart) _timerEnabled = true;
}

void Killer::OnFixedUpdate() {
    if (_timerEnabled) {
        _timer += Time::FixedDeltaTime();
        for (KillAction& action : _killActions) {
            if (action.timeTriggered || !action.VerifyTimer(_timer)) continue;
            action.timeTriggered = true;
            PerformKill(action);
        }
    }
    if (const Ref<Transform> vip = _rotateToVip ? CurrentMission::Vip() : nullptr) {
        GetTransform().LookAt(vip->Position().WithY(GetTransform().Position().y));
    }
}

Killer::KillAction* Killer::GetPlayerKillTarget() {
    const auto found = std::ranges::find_if(_killActions, [](const KillAction& action) {
        return std::ranges::count(action.targets, ShotType::ShootPlayer, &KillTarget::shotType) > 0;
    });
    return found == _killActions.end() ? nullptr : &*found;
}

void Killer::DoKillActions(int index) {
    if (index < 0 || index >= static_cast<int>(_killActions.size()))
        throw OutOfRangeError("There is no such kill action");
    // A killer put away by the mission (its object inactive) shoots nobody: the player would see a person fall, or
    // lose the mission, to a gunman who is not there; and an inactive object can run no routine for the delay.
    if (!GetSceneObject().ActiveInHierarchy()) return;
    if (_killActions[index].triggerDelay > 0) {
        StartRoutine(DelayedKillCall(index));
    } else {
        PerformKill(_killActions[index]);
    }
}

Routine Killer::DelayedKillCall(std::size_t index) {
    co_await Seconds(_killActions[index].triggerDelay);
    if (CanAct()) PerformKill(_killActions[index]);
}

bool Killer::CanAct() const {
    return _person->IsAlive() && !_person->IsFrozen();
}

bool Killer::IsInRange(const KillTarget& target, const Transform& victim) const {
    return target.maxDistance == 0 ||
           Vector3::Distance(victim.Position(), GetTransform().Position()) <= target.maxDistance;
}

void Killer::PerformKill(KillAction& action) {
    if (action.deactivated || (action.once && action.fired)) return;
    FindWeapon();

    for (const KillTarget& target : action.targets) {
        const bool isAtPlayer = target.shotType == ShotType::ShootPlayer;
        const Ref<Transform> victim = isAtPlayer            ? CurrentMission::Player()
                                      : target.targetPerson ? Ref(&target.targetPerson->GetTransform())
                                                            : nullptr;
        if (victim && !IsInRange(target, *victim)) continue;

        // Before the shot, whose consequences may throw this action's own trigger.
        action.fired = true;
        if (isAtPlayer) {
            StartPlayerKill();
            continue;
        }
        if (victim) {
            ShootPerson(action, target);
        } else {
            ShootAhead(action, target);
        }
        if (target.highlightKiller) HighlightKiller();
    }
}

void Killer::ShootPerson(const KillAction& action, const KillTarget& target) {
    Person& victim = *target.targetPerson;
    Transform& hit =
        (target.shotType == ShotType::HeadShot ? victim.HeadHitCollider() : victim.BodyHitCollider())->GetTransform();
    victim.Kill();

    const Vector3 point = hit.TransformPoint(target.shotHitOffset);
    const Vector3 direction = target.overrideDirection
                                  ? GetTransform().TransformDirection(target.localDirectionOverride)
                                  : point - (GetTransform().Position() + Vector3::Up * _weaponHeight);
    victim.DoFeedBack(point, direction.Normalized(), hit, false);
    // Every shot fires the animator's "Shoot"; a killer keeps no shoot trigger of its own, which nothing would read.
    if (_animator) _animator->SetTrigger("Shoot");
    if (_weapon) _weapon->ShootOnce(victim.GetTransform().Position(), action.shotDuration);
}

void Killer::ShootAhead(const KillAction& action, const KillTarget& target) {
    Aim(0);
    if (_enableVipRotation) _rotateToVip = true;
    if (!CanAct()) return;
    if (_weapon) _weapon->KeepShooting(GetTransform().Position() + GetTransform().Forward() * target.maxDistance);
    StartRoutine(DelayedStopShooting(action.shotDuration));
}

Routine Killer::DelayedStopShooting(float seconds) {
    co_await Seconds(seconds);
    LowerWeapon();
}

void Killer::Aim(float angle) {
    _isShooting = true;
    if (!_animator) return;
    _animator->SetFloat("AimAngle", angle);
    _animator->SetBool("Aim", true);
}

void Killer::LowerWeapon() {
    if (_weapon) _weapon->StopShooting();
    if (_animator) _animator->SetBool("Aim", false);
}

void Killer::StartPlayerKill() {
    if (GetSceneObject().ActiveInHierarchy()) StartRoutine(PlayerKill());
}

void Killer::StopPlayerKill() {
    StopAllRoutines();
    LowerWeapon();
    for (KillAction& action : _killActions) action.fired = false;
}

void Killer::HighlightKiller() {
    if (Enabled() && _person->IsAlive()) ThrowAsSender(level::EventType::HighlightKiller);
}

void Killer::ThrowAsSender(level::EventType type) const {
    level::EventManager::ThrowEvent(type, &_person->BodyHitCollider()->GetSceneObject());
}

bool Killer::IsVisible() const {
    if (_visibilityMask == 0) return true;
    const Ref<Transform> player = CurrentMission::Player();
    return player && _person->IsHeadVisibleFrom(player->Position(), _visibilityMask);
}

Routine Killer::PlayerKill() {
    while (!IsVisible()) co_await Seconds(_visibilityCheckInterval);
    const Ref<Transform> player = CurrentMission::Player();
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
        aimingTime += Time::FixedDeltaTime();
        if (!TrackPlayer(*player, sightClock) || isFiring) continue;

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
