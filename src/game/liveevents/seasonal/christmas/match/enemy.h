#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/level/controller/event_manager.h"
#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"
#include "game/world/actions/action.h"

namespace karvex::world {
class Killer;
class PersonWeapon;
}  // namespace karvex::world

namespace karvex::liveevents::seasonal {
template <class Opponent>
struct OpponentSteps;
}

namespace karvex::liveevents::christmas {

class ChristmasLiveEventWeightObjectPool;

/// The player of the match: the Halloween match's component, whose audio sources and test key this mode's scene leaves
/// unused. The scenes name a component by its bare class name, and the engine refuses a name that two classes of the
/// same depth share, so this mode cannot have a `PlayerStatus` class of its own beside the Halloween one.
using halloween::PlayerStatus;

/// The person of an enemy: never frozen by the freeze shot, and loaded by its name as every person is.
class ChristmasLiveEventPerson : public world::Person {
public:
    bool TakeDamages(double damage, bool headshot, bool isExplosion) override;
};

/// The player's rifle in a match: its cooldown counts the fire rate of the pattern and decal worn, as the Halloween
/// match's rifle counts them.
class ChristmasCharacterShooter : public shooting::CharacterShooter {
public:
    float GetCoolDownDelay() const override;

protected:
    void SetUp() override;

private:
    std::vector<Ref<gear::TemporaryBoostData>> _allCurrentBoosts;
};

struct EnemyKilledInfo {
    bool IsHeadshot = false;
};

/// An armed enemy of a match: a pistol, rifle or rocket gunman out of a pool, or a jeep on its path. Its kind's
/// configuration is set on its person, movement, attack timing and weapon; it shoots at the player, hurts the
/// player, is a level target for each of its lives, and tells of the hits it takes and of its death.
class Enemy : public Component {
public:
    struct TookDamageInfo {
        double Damage = 0;
        bool IsHeadshot = false;
    };
    /// Declared outside the class, so that the score can name it without this header.
    using KilledInfo = EnemyKilledInfo;

    /// The kind of enemy. It is declared beside the match configuration, which names it without this header.
    using Type = christmas::EnemyType;

    void Describe(Fields& fields) override;

    Type EnemyType() const { return _enemyType; }
    int Damage() const { return _damage; }
    int ScorePoints() const { return _scorePoints; }
    double MaxHealth() const;
    double CurrentHealth() const;
    bool IsAlive() const;
    Ref<world::PersonModel> Model() const;
    const Ref<Transform>& HeaderPointTransform() const { return _headerPointTransform; }
    /// The first gun among its children, if any.
    Ref<world::PersonWeapon> Weapon() const;

    /// Ready for a new life out of the pool, or for its first run on a jeep path.
    void Reset();
    void Setup(const EnemyConfig& config);
    void SetTargetPlayer(PlayerStatus* playerStatus);
    void SetDependenciesEnabled(bool enabled);
    /// The attack of a gunman, called by its timed action; a rocket enemy hurts only through its rockets.
    void ApplyDamageOnPlayer();
    /// The hit of one of its rockets.
    void DoDamageToPlayer() { HurtPlayer(); }
    void Explode();
    void DisableDependencies();
    void ShootPlayer();
    void OnLostSightOfPlayer();
    void StopShooting();
    void NotifyKilled(const KilledInfo& info) { Killed(*this, info); }

private:
    friend seasonal::OpponentSteps<Enemy>;
    using Steps = seasonal::OpponentSteps<Enemy>;

    void OnCreate() override;
    void OnDestroy() override;
    void SubscribeToPerson();
    void UnsubscribeFromPerson();
    /// After the person's own reset: the model shown, the colliders on, the attack ready again, standing, and a
    /// target of the level again.
    void ResetLife();
    void SetupShared(const seasonal::EnemyKindConfig& config);
    void HurtPlayer();
    void OnShot(double damage, bool headshot);
    void OnPersonKilled(const world::Person::KilledInfo& info);
    void OnMovementStopped();
    void OnDying();
    void HandleNotifEvent(const level::Event& event);
    void OnLevelEnded();
    bool IsVehicle() const { return _enemyType == christmas::EnemyType::Jeep; }

    Ref<world::Person> _person;
    // A jeep has no flee movement of its own.
    Ref<world::FleeAuto> _fleeAuto;
    Ref<level::TimedAction> _timedAction;
    Ref<level::DistanceAction> _distanceAction;
    Ref<shooting::Explosion> _explosion;
    Ref<Transform> _headerPointTransform;
    Ref<Rigidbody> _rigidbody;
    std::vector<Ref<Collider>> _colliders;
    world::Action _onKillerStartedShooting;
    world::Action _onLostSightOfPlayer;
    level::Event _onLeftInRangeDistanceListener;
    /// Whether the template sets the listener: a pattern left empty would match events of no type.
    bool _hasLeftInRangeListener = false;
    christmas::EnemyType _enemyType = christmas::EnemyType::Pistol;
    int _damage = 0;
    int _scorePoints = 0;
    bool _canExplode = false;
    // None until the level controller gives the enemy its target.
    Ref<PlayerStatus> _playerStatus;
    // The jeep has none, so each use checks.
    Ref<world::Killer> _killer;

public:
    Signal<Enemy&, const KilledInfo&> Killed;
    Signal<Enemy&, const TookDamageInfo&> TookDamage;
};

/// Gives killed enemies back to their pool five seconds after their death, the model shown again for its next life;
/// jeeps stay where they fell.
class EnemyDestroyer {
public:
    static constexpr float ReturnDelaySeconds = 5;

    EnemyDestroyer(Component& hostComponent, halloween::HalloweenLiveEventWeightObjectPool& objectPool)
        : _hostComponent(hostComponent), _objectPool(objectPool) {}

    void DestroyEnemy(Enemy& enemy);

private:
    Routine DestroyEnemyRoutine(Ref<Enemy> enemy);

    Component& _hostComponent;
    halloween::HalloweenLiveEventWeightObjectPool& _objectPool;
};

}  // namespace karvex::liveevents::christmas
