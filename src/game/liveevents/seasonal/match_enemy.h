#pragma once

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

}  // namespace karvex::liveevents::seasonal
