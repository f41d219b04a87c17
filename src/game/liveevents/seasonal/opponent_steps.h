#pragma once

// The steps that a seasonal match's opponents (the zombies, the armed enemies) take alike, for the files of their
// components. Each component holds the parts used here under the same names and lets these steps reach them. The
// enemy mode has jeeps, which neither walk nor fall: an opponent with `IsVehicle` answers it, and a vehicle's flee
// movement and gravity are left alone. Only the enemy mode has `OnDying`, run at death before the level hears of it.

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/routines/routine.h"
#include "engine/routines/waits.h"
#include "game/level/scripting/distance_action.h"
#include "game/level/scripting/timers.h"
#include "game/liveevents/seasonal/match_enemy.h"
#include "game/shooting/impacts/explosion.h"
#include "game/world/current_mission.h"
#include "game/world/movement/flee.h"
#include "game/world/people/person.h"
#include "game/world/people/person_model.h"

namespace karvex::liveevents::seasonal {

template <class Opponent>
struct OpponentSteps {
    /// No turning over, and, once stopped, no sliding either.
    static constexpr auto Upright = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    static constexpr auto Planted = RigidbodyConstraints::FreezePosition | Upright;

    /// Whether the opponent can be a vehicle, and whether it has a step of its own at death. Asked here, where its
    /// private members are in reach.
    static constexpr bool canBeVehicle = requires(const Opponent& opponent) { opponent.IsVehicle(); };
    static constexpr bool hasDyingStep = requires(Opponent& opponent) { opponent.OnDying(); };

    static bool IsVehicle(const Opponent& opponent) {
        if constexpr (canBeVehicle) {
            return opponent.IsVehicle();
        } else {
            return false;
        }
    }

    static void SubscribeToPerson(Opponent& opponent) {
        opponent._person->OnShot.Subscribe(
            &opponent, [&opponent](double damage, bool headshot) { opponent.OnShot(damage, headshot); });
        opponent._person->PersontKilled.Subscribe(&opponent, &Opponent::OnPersonKilled);
        if (opponent._fleeAuto && !IsVehicle(opponent)) {
            opponent._fleeAuto->Stopped.Subscribe(&opponent, &Opponent::OnMovementStopped);
        }
    }

    static void UnsubscribeFromPerson(Opponent& opponent) {
        opponent._person->OnShot.UnsubscribeAll(&opponent);
        opponent._person->PersontKilled.UnsubscribeAll(&opponent);
        if (opponent._fleeAuto) opponent._fleeAuto->Stopped.UnsubscribeAll(&opponent);
    }

    static void OnShot(Opponent& opponent, double damage, bool headshot) {
        if (opponent.TookDamage.HasSubscribers()) {
            opponent.TookDamage(opponent, {.Damage = damage, .IsHeadshot = headshot});
        }
    }

    static void ResetLife(Opponent& opponent) {
        // What the last death switched off comes back for the new life: the model that an explosion hid, the
        // colliders and the gravity. A pooled opponent left without them could not be seen or shot.
        if (const Ref<world::PersonModel> model = opponent.Model()) model->GetSceneObject().SetActive(true);
        for (const Ref<Collider>& collider : opponent._colliders) {
            collider->SetEnabled(true);
        }
        // A reused opponent attacks again once it reaches the player.
        if (opponent._distanceAction) opponent._distanceAction->ResetActionExecution();
        if (opponent._timedAction) opponent._timedAction->Reset();
        opponent.SetDependenciesEnabled(true);
        if (opponent._rigidbody) {
            // A jeep's body is carried along its path by its vehicle, which gravity would pull off it.
            opponent._rigidbody->SetUseGravity(!IsVehicle(opponent));
            opponent._rigidbody->SetConstraints(Upright);
        }
        // Each life is a target of the level, which the spawner counts down as it falls.
        world::CurrentMission::RegisterTarget(opponent.GetSceneObject());
    }

    /// The kind's configuration on the person, the movement, the attack timing and the explosion.
    static void Setup(Opponent& opponent, const EnemyKindConfig& config) {
        opponent._damage = config.Damage;
        opponent._scorePoints = config.ScorePoints;
        opponent._person->SetMaxHealth(config.MaxHealth);
        if (opponent._fleeAuto && !IsVehicle(opponent)) {
            opponent._fleeAuto->SetRunSpeed({config.MovementSpeed, config.MovementSpeed});
        }
        if (opponent._timedAction) {
            for (auto& element : opponent._timedAction->Elements()) element.SetTotalTime(config.AttackDelaySeconds);
        }
        opponent._canExplode = config.CanExplode;
        if (opponent._explosion) {
            opponent._explosion->SetRadius(static_cast<float>(config.ExplosionRadius));
            opponent._explosion->SetOverrideDamage(config.ExplosionDamage);
        }
    }

    static void SetDependenciesEnabled(Opponent& opponent, bool enabled) {
        if (opponent._fleeAuto && !IsVehicle(opponent)) opponent._fleeAuto->SetEnabled(enabled);
        if (opponent._timedAction) opponent._timedAction->SetEnabled(enabled);
        if (opponent._distanceAction) opponent._distanceAction->SetEnabled(enabled);
    }

    static void HurtPlayer(Opponent& opponent) {
        if (opponent._playerStatus) {
            opponent._playerStatus->SetCurrentHealth(opponent._playerStatus->CurrentHealth() - opponent._damage);
        }
    }

    static void Explode(Opponent& opponent) {
        if (!opponent._canExplode || !opponent._explosion) return;
        opponent._explosion->Explode();
        if (const Ref<world::PersonModel> model = opponent.Model()) {
            opponent._explosion->DoFeedback(&model->GetSceneObject());
        }
    }

    static void DisableDependencies(Opponent& opponent) {
        if (opponent._fleeAuto && !IsVehicle(opponent)) {
            // Stopping only halts the body and tells of it; the run itself ends when the movement is disabled.
            opponent._fleeAuto->Disable();
            opponent._fleeAuto->Stop();
        }
        if (opponent._timedAction) opponent._timedAction->Reset();
    }

    static void OnMovementStopped(Opponent& opponent) {
        if (opponent._rigidbody) opponent._rigidbody->SetConstraints(Planted);
    }

    static void OnPersonKilled(Opponent& opponent, const world::Person::KilledInfo& info) {
        opponent.Explode();
        for (const Ref<Collider>& collider : opponent._colliders) {
            collider->SetEnabled(false);
        }
        if (opponent._rigidbody) opponent._rigidbody->SetUseGravity(false);
        opponent.DisableDependencies();
        opponent.SetDependenciesEnabled(false);
        if constexpr (hasDyingStep) opponent.OnDying();
        world::CurrentMission::OnTargetEliminated(opponent.GetSceneObject());
        opponent.Killed(opponent, {.IsHeadshot = info.IsHeadshot()});
    }

    /// Back to its pool `delaySeconds` after its death, the model shown again for its next life.
    template <class Pool>
    static Routine ReturnToPool(Ref<Opponent> opponent, Pool& pool, float delaySeconds) {
        co_await Seconds(delaySeconds);
        // Gone with the scene in the meantime: there is no pool to give it to.
        if (!opponent) co_return;
        if (const Ref<world::PersonModel> model = opponent->Model()) model->GetSceneObject().SetActive(true);
        pool.DisposeObject(&opponent->GetSceneObject());
    }
};

}  // namespace karvex::liveevents::seasonal
