#pragma once

#include <string>
#include <vector>

#include "engine/scene/layers.h"
#include "game/level/controller/event_manager.h"

namespace karvex {
class Animator;
}

namespace karvex::world {

class Person;
class PersonWeapon;

/// An armed person who, on an event or at a set time, shoots other people or turns on the player.
class Killer : public Component {
public:
    KARVEX_ENUM(ShotType, BodyShot, HeadShot, ShootPlayer);

    class KillAction {
    public:
        class KillTarget {
        public:
            void Describe(Fields& fields);

            /// Without one the killer shoots straight ahead.
            const Ref<Person>& TargetPerson() const { return _targetPerson; }
            Killer::ShotType ShotType() const { return _shotType; }
            /// The shot fails the mission, as an innocent killed.
            bool HighlightKiller() const { return _highlightKiller; }
            /// In the hit collider's own space.
            Vector3 ShotHitOffset() const { return _shotHitOffset; }
            bool OverrideDirection() const { return _overrideDirection; }
            /// In the killer's own space.
            Vector3 DirectionOverride() const { return _localDirectionOverride; }
            /// 0 for no limit.
            float MaxDistance() const { return _maxDistance; }

        private:
            Ref<Person> _targetPerson;
            Killer::ShotType _shotType = Killer::ShotType::BodyShot;
            bool _highlightKiller = false;
            Vector3 _shotHitOffset;
            bool _overrideDirection = false;
            Vector3 _localDirectionOverride;
            float _maxDistance = 0;
        };

        void Describe(Fields& fields);

        bool VerifyTimer(float currentTime) const { return _triggerTime != 0 && currentTime >= _triggerTime; }
        /// The shot itself, by the killer whose transform that is.
        void PerformKill(Transform& fromTransform);

        // `TriggerTime`, `SetTriggerDelay` and `Deactivated` are there for other features and scripts; nothing of ours
        // calls them yet, as each action reads its own fields.
        bool Fired() const { return _fired; }
        void SetFired(bool fired) { _fired = fired; }
        bool TimeTriggered() const { return _timeTriggered; }
        void SetTimeTriggered(bool timeTriggered) { _timeTriggered = timeTriggered; }
        /// Seconds after the mission's start; 0 for never.
        float TriggerTime() const { return _triggerTime; }
        void SetTriggerTime(float seconds) { _triggerTime = seconds; }
        float TriggerDelay() const { return _triggerDelay; }
        void SetTriggerDelay(float seconds) { _triggerDelay = seconds; }
        bool Deactivated() const { return _deactivated; }
        void SetDeactivated(bool deactivated) { _deactivated = deactivated; }
        float ShotDuration() const { return _shotDuration; }
        const std::vector<KillTarget>& KillTargets() const { return _targets; }
        const std::vector<level::Event>& TriggerEvents() const { return _triggerEvents; }
        const std::vector<level::Event>& CancelEvents() const { return _cancelEvents; }

    private:
        std::vector<KillTarget> _targets;
        float _triggerTime = 0;
        float _triggerDelay = 0;
        float _shotDuration = 0.1F;
        std::vector<level::Event> _triggerEvents;
        std::vector<level::Event> _cancelEvents;
        bool _once = true;

        bool _fired = false;
        bool _timeTriggered = false;
        bool _deactivated = false;
    };

    void Describe(Fields& fields) override;

    std::vector<KillAction>& KillActions() { return _killActions; }
    /// The first action that shoots the player; null when there is none. Nothing of ours asks it yet.
    KillAction* GetPlayerKillTarget();
    void DoKillActions(int index);
    void DoKillAction() { DoKillActions(0); }
    void StartPlayerKill();
    /// Also arms every action again.
    void StopPlayerKill();
    void HighlightKiller();
    void Disable() { SetEnabled(false); }

    /// Whether the player has a line of sight to its head.
    bool IsVisible() const;
    bool IsShooting() const { return _isShooting; }
    // Missions set the delay in content; no code of ours reads or changes it yet.
    float KillPlayerDelay() const { return _killPlayerDelay; }
    void SetKillPlayerDelay(float seconds) { _killPlayerDelay = seconds; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnDisable() override;

    void HandleNotifEvent(const level::Event& event);
    /// Once, after the killer has been switched off: its gun goes quiet when its death is shown.
    void HandleFeedbackKilled();
    void FindWeapon();
    /// The person on the killer's object.
    Ref<Person> KillerPerson() const;
    bool CanAct() const;
    bool IsInRange(const KillAction::KillTarget& target, const Transform& victim) const;
    void ShootPerson(const KillAction& action, const KillAction::KillTarget& target);
    void ShootAhead(const KillAction& action, const KillAction::KillTarget& target);
    void Aim(float angle);
    void LowerWeapon();
    void ThrowAsSender(level::EventType type) const;

    Routine DelayedKillCall(std::size_t index);
    Routine DelayedStopShooting(float seconds);
    Routine PlayerKill();
    /// One fixed step of aiming. Answers whether it now faces the player.
    bool TrackPlayer(const Transform& player, float& sightClock);

    float _weaponHeight = 1;
    /// Kept as content gives it; no shot reads it, as every shot at a person fires the animator's "Shoot".
    std::string _animatorShootTrigger;
    std::vector<KillAction> _killActions;
    float _lookSpeed = 10;
    float _killPlayerDelay = 0.5F;
    /// Empty for a killer that always sees the player.
    LayerMask _visibilityMask;
    float _visibilityCheckInterval = 0.5F;
    bool _rotateToVIP = false;
    bool _rotateWhenShooting = true;
    bool _followMovingPlayer = false;
    /// Set when the killer first aims. A scene may set it, though no content of ours does.
    bool _isShooting = false;
    bool _timerEnabled = false;
    /// Chosen by the mission's content, as nothing else turns it on: an action without a target then makes the killer
    /// face the guarded person.
    bool _enableVIPRotation = false;
    float _timer = 0;
    /// Found among the children at start. Not every person that carries a killer is sure to have an animated model
    /// under it, so each use checks, as for the weapon, rather than let a shot throw.
    Ref<Animator> _animator;
    /// A killer without a gun still kills; only the gunfire is missing.
    Ref<PersonWeapon> _weapon;
};

}  // namespace karvex::world
