#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/score.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/people/person.h"

namespace karvex {
class AudioClip;
class AudioSource;
class Collider;
class Rigidbody;
class Texture;
class Transform;
}  // namespace karvex

namespace karvex::level {
class DistanceAction;
class TimedAction;
}  // namespace karvex::level

namespace karvex::shooting {
class Explosion;
}

namespace karvex::world {
class FleeAuto;
class PersonModel;
}  // namespace karvex::world

namespace karvex::gear {
class TemporaryBoostData;
}

namespace karvex::liveevents::seasonal {
template <class Opponent>
struct OpponentSteps;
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
/// the player, is a level target for each of its lives, and tells of the hits it takes and of its death.
class Zombie : public Component {
public:
    struct TookDamageInfo {
        double Damage = 0;
        bool IsHeadshot = false;
    };
    /// Declared beside the score, which reads it without this header.
    using KilledInfo = ZombieKilledInfo;

    /// The kind of zombie. It is declared beside the match configuration, which names it without this header.
    using Type = halloween::ZombieType;

    void Describe(Fields& fields) override;

    Type ZombieType() const { return _zombieType; }
    int Damage() const { return _damage; }
    int ScorePoints() const { return _scorePoints; }
    double MaxHealth() const;
    double CurrentHealth() const;
    bool IsAlive() const;
    Ref<world::PersonModel> Model() const;
    const Ref<Transform>& HeaderPointTransform() const { return _headerPointTransform; }

    /// Ready for a new life out of the pool.
    void Reset();
    void Setup(const ZombieConfig& config);
    void SetTargetPlayer(PlayerStatus* playerStatus);
    void SetDependenciesEnabled(bool enabled);
    /// The attack, called by the zombie's timed action.
    void ApplyDamageOnPlayer();
    void Explode();
    void DisableDependencies();
    void NotifyKilled(const KilledInfo& info) { Killed(*this, info); }

    void PlayWalkAudio(const Ref<AudioClip>& clip, float volume);
    void PlaySpawnAudio(const Ref<AudioClip>& clip, float volume);
    void PlayDeathAudio(const Ref<AudioClip>& clip, float volume);
    void StopWalkAudio();

private:
    friend seasonal::OpponentSteps<Zombie>;
    using Steps = seasonal::OpponentSteps<Zombie>;

    void OnCreate() override;
    void OnDestroy() override;
    /// After the person's own reset: the model shown, the colliders on, the attack ready again, standing, and a
    /// target of the level again.
    void ResetLife();
    void HurtPlayer();
    void OnShot(double damage, bool headshot);
    void OnPersonKilled(const world::Person::KilledInfo& info);
    void OnMovementStopped();
    static void Play(const Ref<AudioSource>& source, const Ref<AudioClip>& clip, float volume);

    Ref<world::Person> _person;
    Ref<world::FleeAuto> _fleeAuto;
    Ref<level::TimedAction> _timedAction;
    Ref<level::DistanceAction> _distanceAction;
    Ref<shooting::Explosion> _explosion;
    Ref<AudioSource> _walkAudioSource;
    Ref<AudioSource> _spawnAudioSource;
    Ref<AudioSource> _deathAudioSource;
    Ref<Transform> _headerPointTransform;
    Ref<Rigidbody> _rigidbody;
    std::vector<Ref<Collider>> _colliders;
    halloween::ZombieType _zombieType = halloween::ZombieType::Normal;
    int _damage = 0;
    int _scorePoints = 0;
    bool _canExplode = false;
    // None until the level controller gives the zombie its target.
    Ref<PlayerStatus> _playerStatus;

public:
    Signal<Zombie&, const KilledInfo&> Killed;
    Signal<Zombie&, const TookDamageInfo&> TookDamage;
};

/// Gives killed zombies back to their pool five seconds after their death, the model shown again for its next life.
class ZombieDestroyer {
public:
    static constexpr float ReturnDelaySeconds = 5;

    ZombieDestroyer(Component& hostComponent, HalloweenLiveEventWeightObjectPool& objectPool)
        : _hostComponent(hostComponent), _objectPool(objectPool) {}

    void DestroyZombie(Zombie& zombie);

private:
    Routine DestroyZombieRoutine(Ref<Zombie> zombie);

    Component& _hostComponent;
    HalloweenLiveEventWeightObjectPool& _objectPool;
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
