#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/score.h"
#include "game/liveevents/seasonal/match_enemy.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/people/person.h"

namespace karvex {
class AudioClip;
class AudioSource;
class Texture;
}  // namespace karvex

namespace karvex::gear {
class TemporaryBoostData;
}

namespace karvex::liveevents::halloween {

class HalloweenLiveEventWeightObjectPool;
class PlayerStatus;

/// A hit on the person of either mode's enemy, taken as the general person takes it but never frozen by the freeze
/// shot. `currentHealth` and `multiplier` are the person's own, which only the person reaches. Answers whether it died.
bool TakeEventDamages(world::Person& person, double& currentHealth, float multiplier, double damage, bool headshot);

/// The pattern and the decal now applied, each once, leaving out one that is absent: the boosts of either mode's rifle.
std::vector<Ref<gear::TemporaryBoostData>> CurrentAppliedBoosts();

/// The person of a zombie: never frozen, and with a model of its own when one is set.
class HalloweenLiveEventPerson : public world::Person {
public:
    void Describe(Fields& fields) override;
    bool TakeDamages(double damage, bool headshot, bool isExplosion) override;

protected:
    Ref<SceneObject> Load(std::string_view name) const override;

private:
    Ref<SceneObject> _zombieTemplate;
};

/// A zombie of a match: its kind's configuration set on its person, movement, attack timing and explosion; it hurts
/// the player and tells of the hits it takes and of its death.
class Zombie : public seasonal::SeasonalMatchEnemy {
public:
    struct TookDamageInfo {
        double Damage = 0;
        bool IsHeadshot = false;
    };
    /// Declared beside the score, which reads it without this header.
    using KilledInfo = ZombieKilledInfo;

    /// The kind of zombie. It is declared beside the match configuration, which names it without this header.
    using Type = halloween::ZombieType;

    Signal<Zombie&, const KilledInfo&> Killed;
    Signal<Zombie&, const TookDamageInfo&> TookDamage;

    void Describe(Fields& fields) override;

    Type ZombieType() const { return _zombieType; }

    /// Ready for a new life out of the pool.
    void Reset();
    void Setup(const ZombieConfig& config) { SetupShared(config); }
    /// The attack, called by the zombie's timed action.
    void ApplyDamageOnPlayer();
    void NotifyKilled(const KilledInfo& info) { Killed(*this, info); }

    void PlayWalkAudio(const Ref<AudioClip>& clip, float volume);
    void PlaySpawnAudio(const Ref<AudioClip>& clip, float volume);
    void PlayDeathAudio(const Ref<AudioClip>& clip, float volume);
    void StopWalkAudio();

private:
    void OnShot(double damage, bool headshot) override;
    void OnKilled(const world::Person::KilledInfo& info) override;
    static void Play(const Ref<AudioSource>& source, const Ref<AudioClip>& clip, float volume);

    Ref<AudioSource> _walkAudioSource;
    Ref<AudioSource> _spawnAudioSource;
    Ref<AudioSource> _deathAudioSource;
    halloween::ZombieType _zombieType = halloween::ZombieType::Normal;
};

/// Gives killed zombies back to their pool five seconds after their death.
class ZombieDestroyer : public seasonal::MatchEnemyDestroyer {
public:
    using MatchEnemyDestroyer::MatchEnemyDestroyer;

    void DestroyZombie(Zombie& zombie) { StartDestroying(DestroyZombieRoutine(&zombie)); }

private:
    Routine DestroyZombieRoutine(Ref<Zombie> zombie) { return DestroyRoutine(zombie.Get()); }
};

/// Gives pooled normal zombies the event's look.
class HalloweenLiveEventZombieTextureSetter : public Component {
public:
    void Describe(Fields& fields) override;
    void SetZombieTexture(Zombie& zombie) const;

private:
    Ref<Texture> _maleHeadDiffuse;
    Ref<Texture> _maleHeadNormal;
    Ref<Texture> _maleLowerDiffuse;
    Ref<Texture> _maleUpperDiffuse;
    Ref<Texture> _femaleHeadDiffuse;
    Ref<Texture> _femaleHeadNormal;
    Ref<Texture> _femaleLowerDiffuse;
    Ref<Texture> _femaleUpperDiffuse;
};

/// The player's rifle in a match: its cooldown counts the fire rate of the pattern and decal worn.
class HalloweenCharacterShooter : public shooting::CharacterShooter {
public:
    float GetCoolDownDelay() const override;

protected:
    void SetUp() override;

private:
    std::vector<Ref<gear::TemporaryBoostData>> _allCurrentBoosts;
};

}  // namespace karvex::liveevents::halloween
