#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "game/world/actions/action.h"

namespace karvex {
class Image;
}

namespace karvex::level {

/// Says how an attacker hurts the VIP: by single hits, or over time until it is killed.
class VIPDamager : public Component {
public:
    void Describe(Fields& fields) override;

    float Damage() const { return _damage; }
    bool AtOnce() const { return _atOnce; }
    void DamageVip();
    void OnKill();

private:
    float _damage = 0;
    bool _atOnce = false;
};

/// The person to be guarded: a health, its bar on the HUD, and what happens when it is gone.
class VIP : public Component {
public:
    void Describe(Fields& fields) override;

    /// Makes this the mission's VIP.
    void Init();
    float Health() const { return _health; }

    void TakeDamage(const Ref<VIPDamager>& person);
    void DoInstantDamage(float damage);
    void AddDotDamage(VIPDamager& damager);
    void RemoveDotDamageobject(VIPDamager& person);
    void CheckDead();
    void Die() { _onKilled.PerformAction(GetSceneObject()); }
    /// At the mission's start, takes over the HUD's health bar.
    void OnGameNotification(const Event& gameEvent);

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void StartBlinking();
    Routine Blink();

    /// Damage a second, over the number of attackers.
    Curve _damagePerPersonMultiplier;
    /// Scenes set it as `_OnKilled`; the member keeps the code's casing of private fields.
    world::Action _onKilled;
    /// Seconds of each half of a blink.
    float _blinkInterval = 0;
    int _totalBlinks = 0;
    float _cooldownBlinkPeriod = 0;
    float _health = 100;

    std::vector<Ref<VIPDamager>> _dotDamages;
    Ref<Image> _healthUI;
    Color _originalBarColor;
    Color _blinkingBarColor;
    /// Set while the bar blinks and cools down, so that only one cycle runs at once.
    bool _isBlinking = false;

    /// For a mission that has only this one to guard: a campaign mission of the game's own content has no controller
    /// of generated missions to choose its VIP, and makes it the VIP when it is created.
    bool _initOnCreate = false;
};

}  // namespace karvex::level
