#include "game/liveevents/seasonal/halloween/match/player_status.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/shooting/player/character_shooter.h"
#include "game/shooting/weapon/hit_info.h"
#include "game/shooting/weapon/weapon.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::halloween {

KARVEX_COMPONENT(PlayerStatus);

void PlayerStatus::Describe(Fields& fields) {
    fields.Required("characterShooter", _characterShooter);
    fields("tookDamageAudioSource", _tookDamageAudioSource);
    fields("deathAudioSource", _deathAudioSource);
}

void PlayerStatus::OnCreate() {
    // The rifle is required in the scene, and its absence is reported when the scene loads; a status made without one
    // (a scene that failed so, or a test's) keeps its health and simply relays no shots.
    if (!_characterShooter) return;
    _characterShooter->ShotMiss.Subscribe(this, [this](Vector3 point) { ShotMiss(point); });
    _characterShooter->ShotHit.Subscribe(this, [this](const std::vector<shooting::HitInfo>& hits) { ShotHit(hits); });
}

void PlayerStatus::OnDestroy() {
    if (_characterShooter) {
        _characterShooter->ShotMiss.UnsubscribeAll(this);
        _characterShooter->ShotHit.UnsubscribeAll(this);
    }
}

void PlayerStatus::OnUpdate() {
#ifndef NDEBUG
    // A test aid of the builds for developers: the key I takes 20 health in the Halloween match. Release builds leave
    // it out, so that a keyboard on a player's device cannot cost health. The Christmas match shares this status but
    // has no such key.
    constexpr int TestDamage = 20;
    if (Input::KeyDown(Key::I) && HalloweenLiveEventLevelController::HalloweenInstance()) {
        SetCurrentHealth(_currentHealth - TestDamage);
    }
#endif
}

void PlayerStatus::Setup(const PlayerStatusConfig& config) {
    _maxHealth = config.MaxHealth;
    _currentHealth = _maxHealth;
    // As on creation, a status without its rifle, or a rifle not yet holding a weapon, has no damage to fix; the
    // status is configured all the same.
    if (_characterShooter) {
        if (const Ref<shooting::Weapon> weapon = _characterShooter->Weapon()) {
            weapon->SetWeaponDamageOverride(config.WeaponDamage);
            weapon->SetHeadshotWeaponDamageOverride(config.HeadshotWeaponDamage);
        }
    }
    Configured(*this);
}

void PlayerStatus::SetCurrentHealth(int value) {
    if (_isDead) return;
    const int old = _currentHealth;
    const int updated = std::max(0, value);
    _currentHealth = updated;
    if (updated < 1) {
        _currentHealth = 0;
        _isDead = true;
    }
    HealthChanged(*this, {.IsDead = _isDead, .OldHealth = old, .NewHealth = updated});
}

std::string PlayerStatus::WeaponId() const {
    if (!_characterShooter) return {};
    const Ref<shooting::Weapon> weapon = const_cast<shooting::CharacterShooter&>(*_characterShooter).Weapon();
    return weapon && weapon->Data() ? weapon->Data()->UniqueId() : std::string();
}

// The sources are optional in the scene, and a sound set may leave a clip list empty:
// either way the status stays silent.
void PlayerStatus::PlayTookDamageAudio(const Ref<AudioClip>& clip, float volume) {
    if (!_tookDamageAudioSource || !clip) return;
    _tookDamageAudioSource->SetClip(clip);
    _tookDamageAudioSource->SetVolume(volume);
    _tookDamageAudioSource->Play();
}

void PlayerStatus::PlayDeathAudio(const Ref<AudioClip>& clip, float volume) {
    if (!_deathAudioSource || !clip) return;
    _deathAudioSource->SetClip(clip);
    _deathAudioSource->SetVolume(volume);
    _deathAudioSource->Play();
}

}  // namespace karvex::liveevents::halloween
