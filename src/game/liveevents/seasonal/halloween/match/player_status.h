#pragma once

#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/liveevents/seasonal/halloween/match/config.h"

namespace karvex {
class AudioClip;
class AudioSource;
}  // namespace karvex

namespace karvex::shooting {
class CharacterShooter;
struct HitInfo;
}  // namespace karvex::shooting

namespace karvex::liveevents::halloween {

/// The player in a match: the health that zombies take, the death that ends it, the fixed damage of the rifle, and
/// the rifle's hits and misses passed on to the streak.
class PlayerStatus : public Component {
public:
    struct HealthChangedInfo {
        bool IsDead = false;
        int OldHealth = 0;
        int NewHealth = 0;
    };

    Signal<PlayerStatus&> Configured;
    Signal<PlayerStatus&, const HealthChangedInfo&> HealthChanged;
    Signal<Vector3> ShotMiss;
    Signal<const std::vector<shooting::HitInfo>&> ShotHit;

    void Describe(Fields& fields) override;

    void Setup(const PlayerStatusConfig& config);
    bool IsDead() const { return _isDead; }
    int MaxHealth() const { return _maxHealth; }
    int CurrentHealth() const { return _currentHealth; }
    /// Ignored once dead; never below 0, and not capped at the maximum.
    void SetCurrentHealth(int value);
    /// The unique id of the rifle's weapon.
    std::string WeaponId() const;

    void PlayTookDamageAudio(const Ref<AudioClip>& clip, float volume);
    void PlayDeathAudio(const Ref<AudioClip>& clip, float volume);

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    Ref<shooting::CharacterShooter> _characterShooter;
    Ref<AudioSource> _tookDamageAudioSource;
    Ref<AudioSource> _deathAudioSource;
    int _maxHealth = 0;
    int _currentHealth = 0;
    bool _isDead = false;
};

}  // namespace karvex::liveevents::halloween
