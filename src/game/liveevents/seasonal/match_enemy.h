#pragma once

#include <vector>

#include "base/ref.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/world/people/person.h"

namespace karvex {
class Collider;
class Rigidbody;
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

namespace karvex::liveevents::halloween {
class HalloweenLiveEventWeightObjectPool;
class PlayerStatus;
}  // namespace karvex::liveevents::halloween

namespace karvex::liveevents::seasonal {

/// What every kind's record of a seasonal match's configuration sets on an enemy.
struct EnemyKindConfig {
    int MaxHealth = 0;
    int Damage = 0;
    bool CanExplode = false;
    int ExplosionDamage = 0;
    int ExplosionRadius = 0;
    int ScorePoints = 0;
    float MovementSpeed = 0;
    float AttackDelaySeconds = 0;

    /// The record's fields other than its kind, from the kind's record of the document.
    template <class Payload>
    static void From(const Payload& record, EnemyKindConfig& into) {
        into.MaxHealth = record.maxHealth;
        into.Damage = record.damage;
        into.CanExplode = record.canExplode;
        into.ExplosionDamage = record.explosionDamage;
        into.ExplosionRadius = record.explosionRadius;
        into.ScorePoints = record.scorePoints;
        into.MovementSpeed = record.movementSpeed;
        into.AttackDelaySeconds = record.attackDelaySeconds;
    }
};

/// The part that a zombie and a Christmas enemy share: its person, movement, attack timing and explosion, set from
/// its kind's configuration; it hurts the player and is a level target for each of its lives. The mode's enemy raises
/// its own hit and death events from `OnShot` and `OnKilled`, and says whether it moves on its own (a jeep does not).
class SeasonalMatchEnemy : public Component {
public:
    int Damage() const { return _damage; }
    int ScorePoints() const { return _scorePoints; }
    bool CanExplode() const { return _canExplode; }
    double MaxHealth() const;
    double CurrentHealth() const;
    bool IsAlive() const;
    Ref<world::PersonModel> Model() const;
    const Ref<Transform>& HeaderPointTransform() const { return _headerPointTransform; }

    void SetTargetPlayer(halloween::PlayerStatus* playerStatus);
    void SetDependenciesEnabled(bool enabled);
    void Explode();
    void DisableDependencies();

protected:
    /// The fields of the template that every kind has.
    void DescribeShared(Fields& fields);
    void OnCreate() override;
    void OnDestroy() override;

    /// After the person's own reset: the model shown, the colliders on, the attack ready again, standing, and a
    /// target of the level again.
    void ResetLife();
    void SetupShared(const EnemyKindConfig& config);
    void HurtPlayer();
    /// Whether it runs with its flee movement (and falls).
    virtual bool Moves() const { return true; }
    virtual void OnShot(double damage, bool headshot) = 0;
    /// At its death, once its colliders, movement and attack are off and before the level counts it.
    virtual void OnDying() {}
    /// Once the level has counted it: the mode tells of the death.
    virtual void OnKilled(const world::Person::KilledInfo& info) = 0;

    Ref<world::Person> _person;
    Ref<world::FleeAuto> _fleeAuto;
    Ref<level::TimedAction> _timedAction;
    Ref<level::DistanceAction> _distanceAction;
    Ref<shooting::Explosion> _explosion;
    Ref<Transform> _headerPointTransform;
    Ref<Rigidbody> _rigidbody;
    std::vector<Ref<Collider>> _colliders;
    int _damage = 0;
    int _scorePoints = 0;
    bool _canExplode = false;
    // None until the level controller gives the enemy its target.
    Ref<halloween::PlayerStatus> _playerStatus;

private:
    void OnPersonKilled(const world::Person::KilledInfo& info);
    void OnMovementStopped();
};

/// Gives a killed enemy back to its pool five seconds after its death, its model shown again for its next life.
class MatchEnemyDestroyer {
public:
    static constexpr float ReturnDelaySeconds = 5;

    MatchEnemyDestroyer(Component& hostComponent, halloween::HalloweenLiveEventWeightObjectPool& objectPool)
        : _hostComponent(hostComponent), _objectPool(objectPool) {}

protected:
    void StartDestroying(Routine routine);
    Routine DestroyRoutine(Ref<SeasonalMatchEnemy> enemy);

private:
    Component& _hostComponent;
    halloween::HalloweenLiveEventWeightObjectPool& _objectPool;
};

}  // namespace karvex::liveevents::seasonal
