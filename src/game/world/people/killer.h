#pragma once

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

    struct KillTarget {
        void Describe(Fields& fields);

        /// Without one the killer shoots straight ahead.
        Ref<Person> targetPerson;
        ShotType shotType = ShotType::BodyShot;
        /// The shot fails the mission, as an innocent killed.
        bool highlightKiller = false;
        Vector3 shotHitOffset;
        bool overrideDirection = false;
        Vector3 localDirectionOverride;
        /// 0 for no limit.
        float maxDistance = 0;
    };

    struct KillAction {
        void Describe(Fields& fields);
        bool VerifyTimer(float currentTime) const { return triggerTime != 0 && currentTime >= triggerTime; }

        std::vector<KillTarget> targets;
        /// Seconds after the mission's start; 0 for never.
        float triggerTime = 0;
        float triggerDelay = 0;
        float shotDuration = 0.1F;
        std::vector<level::Event> triggerEvents;
        std::vector<level::Event> cancelEvents;
        bool once = true;

        bool fired = false;
        bool timeTriggered = false;
        bool deactivated = false;
    };

    void Describe(Fields& fields) override;

    std::vector<KillAction>& KillActions() { return _killActions; }
    /// The first action that shoots the player; null when there is none.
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
    float KillPlayerDelay() const { return _killPlayerDelay; }
    void SetKillPlayerDelay(float seconds) { _killPlayerDelay = seconds; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnDisable() override;

    void HandleNotifEvent(const level::Event& event);
    /// Once, after the killer has been switched off: its gun goes quiet when its death is shown.
    void HandleFeedbackKilled();
    void FindWeapon();
    bool CanAct() const;
    bool IsInRange(const KillTarget& target, const Transform& victim) const;
    void PerformKill(KillAction& action);
    void ShootPerson(const KillAction& action, const KillTarget& target);
    void ShootAhead(const KillAction& action, const KillTarget& target);
    void Aim(float angle);
    void LowerWeapon();
    void ThrowAsSender(level::EventType type) const;

    Routine DelayedKillCall(std::size_t index);
    Routine DelayedStopShooting(float seconds);
    Routine PlayerKill();
    /// One fixed step of aiming. Answers whether it now faces the player.
    bool TrackPlayer(const Transform& player, float& sightClock);

    float _weaponHeight = 1;
    std::vector<KillAction> _killActions;
    float _lookSpeed = 10;
    float _killPlayerDelay = 0.5F;
    /// Empty for a killer that always sees the player.
    LayerMask _visibilityMask;
    float _visibilityCheckInterval = 0.5F;
    bool _rotateToVip = false;
    bool _rotateWhenShooting = true;
    bool _followMovingPlayer = false;
    bool _enableVipRotation = false;

    bool _isShooting = false;
    bool _timerEnabled = false;
    float _timer = 0;
    Ref<Person> _person;
    Ref<Animator> _animator;
    Ref<PersonWeapon> _weapon;
};

}  // namespace karvex::world
