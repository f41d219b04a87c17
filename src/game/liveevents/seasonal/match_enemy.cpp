#include "game/liveevents/seasonal/match_enemy.h"

#include "base/json.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/routines/waits.h"
#include "game/level/scripting/distance_action.h"
#include "game/level/scripting/timers.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"
#include "game/shooting/impacts/explosion.h"
#include "game/world/current_mission.h"
#include "game/world/movement/flee.h"
#include "game/world/people/person_model.h"

namespace karvex::liveevents::seasonal {

namespace {

/// No turning over, and, once stopped, no sliding either.
constexpr auto Upright = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
constexpr auto Planted = RigidbodyConstraints::FreezePosition | Upright;

}  // namespace

// Only the person is required. The movement (a jeep has none of its own), the attack timing, the explosion, the
// rigid body and the life bar's anchor are optional parts of a template, and each use below skips one that is absent.
void SeasonalMatchEnemy::DescribeShared(Fields& fields) {
    fields.Required("person", _person);
    fields("fleeAuto", _fleeAuto);
    fields("timedAction", _timedAction);
    fields("distanceAction", _distanceAction);
    // Only an enemy whose template gives it an explosion can blow up.
    fields("explosion", _explosion);
    fields("headerPointTransform", _headerPointTransform);
    fields("rigidbody", _rigidbody);
    fields("colliders", _colliders);
}

void SeasonalMatchEnemy::OnCreate() {
    _person->OnShot.Subscribe(this, [this](double damage, bool headshot) { OnShot(damage, headshot); });
    _person->PersontKilled.Subscribe(this, &SeasonalMatchEnemy::OnPersonKilled);
    if (_fleeAuto && Moves()) _fleeAuto->Stopped.Subscribe(this, &SeasonalMatchEnemy::OnMovementStopped);
}

void SeasonalMatchEnemy::OnDestroy() {
    _person->OnShot.UnsubscribeAll(this);
    _person->PersontKilled.UnsubscribeAll(this);
    if (_fleeAuto) _fleeAuto->Stopped.UnsubscribeAll(this);
}

double SeasonalMatchEnemy::MaxHealth() const {
    return _person->BaseHealth();
}

double SeasonalMatchEnemy::CurrentHealth() const {
    return _person->CurrentHealth();
}

bool SeasonalMatchEnemy::IsAlive() const {
    return _person->IsAlive();
}

Ref<world::PersonModel> SeasonalMatchEnemy::Model() const {
    return _person->Model();
}

void SeasonalMatchEnemy::SetTargetPlayer(halloween::PlayerStatus* playerStatus) {
    _playerStatus = playerStatus;
}

void SeasonalMatchEnemy::ResetLife() {
    // What the last death switched off comes back for the new life: the model that an explosion hid, the colliders
    // and the gravity. A pooled enemy left without them could not be seen or shot.
    if (const Ref<world::PersonModel> model = Model()) model->GetSceneObject().SetActive(true);
    for (const Ref<Collider>& collider : _colliders) {
        collider->SetEnabled(true);
    }
    // A reused enemy attacks again once it reaches the player.
    if (_distanceAction) _distanceAction->ResetActionExecution();
    if (_timedAction) _timedAction->Reset();
    SetDependenciesEnabled(true);
    if (_rigidbody) {
        // A jeep's body is carried along its path by its vehicle, which gravity would pull off it.
        _rigidbody->SetUseGravity(Moves());
        _rigidbody->SetConstraints(Upright);
    }
    // Each life is a target of the level, which the spawner counts down as it falls.
    world::CurrentMission::RegisterTarget(GetSceneObject());
}

void SeasonalMatchEnemy::SetupShared(const EnemyKindConfig& config) {
    _damage = config.Damage;
    _scorePoints = config.ScorePoints;
    _person->SetMaxHealth(config.MaxHealth);
    if (_fleeAuto && Moves()) _fleeAuto->SetRunSpeed({config.MovementSpeed, config.MovementSpeed});
    if (_timedAction) {
        for (auto& element : _timedAction->Elements()) element.SetTotalTime(config.AttackDelaySeconds);
    }
    _canExplode = config.CanExplode;
    if (_explosion) {
        _explosion->SetRadius(static_cast<float>(config.ExplosionRadius));
        _explosion->SetOverrideDamage(config.ExplosionDamage);
    }
}

void SeasonalMatchEnemy::SetDependenciesEnabled(bool enabled) {
    if (_fleeAuto && Moves()) _fleeAuto->SetEnabled(enabled);
    if (_timedAction) _timedAction->SetEnabled(enabled);
    if (_distanceAction) _distanceAction->SetEnabled(enabled);
}

void SeasonalMatchEnemy::HurtPlayer() {
    if (_playerStatus) _playerStatus->SetCurrentHealth(_playerStatus->CurrentHealth() - _damage);
}

void SeasonalMatchEnemy::Explode() {
    if (!_canExplode || !_explosion) return;
    _explosion->Explode();
    if (const Ref<world::PersonModel> model = Model()) _explosion->DoFeedback(&model->GetSceneObject());
}

void SeasonalMatchEnemy::DisableDependencies() {
    if (_fleeAuto && Moves()) {
        // Stopping only halts the body and tells of it; the run itself ends when the movement is disabled.
        _fleeAuto->Disable();
        _fleeAuto->Stop();
    }
    if (_timedAction) _timedAction->Reset();
}

void SeasonalMatchEnemy::OnMovementStopped() {
    if (_rigidbody) _rigidbody->SetConstraints(Planted);
}

void SeasonalMatchEnemy::OnPersonKilled(const world::Person::KilledInfo& info) {
    Explode();
    for (const Ref<Collider>& collider : _colliders) {
        collider->SetEnabled(false);
    }
    if (_rigidbody) _rigidbody->SetUseGravity(false);
    DisableDependencies();
    SetDependenciesEnabled(false);
    OnDying();
    world::CurrentMission::OnTargetEliminated(GetSceneObject());
    OnKilled(info);
}

void MatchEnemyDestroyer::StartDestroying(Routine routine) {
    _hostComponent.StartRoutine(std::move(routine));
}

Routine MatchEnemyDestroyer::DestroyRoutine(Ref<SeasonalMatchEnemy> enemy) {
    co_await Seconds(ReturnDelaySeconds);
    // Gone with the scene in the meantime: there is no pool to give it to.
    if (!enemy) co_return;
    if (const Ref<world::PersonModel> model = enemy->Model()) model->GetSceneObject().SetActive(true);
    _objectPool.DisposeObject(&enemy->GetSceneObject());
}

}  // namespace karvex::liveevents::seasonal
