#include "game/liveevents/seasonal/christmas/match/enemy.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/routines/waits.h"
#include "game/level/controller/level_controller.h"
#include "game/level/scripting/distance_action.h"
#include "game/level/scripting/timers.h"
#include "game/liveevents/seasonal/christmas/match/spawning.h"
#include "game/liveevents/seasonal/christmas/match/vehicles.h"
#include "game/shooting/impacts/explosion.h"
#include "game/world/current_mission.h"
#include "game/world/movement/flee.h"
#include "game/world/people/killer.h"
#include "game/world/people/person_model.h"
#include "game/world/people/person_weapon.h"

namespace karvex::liveevents::christmas {

namespace {

/// No turning over, and, once stopped, no sliding either.
constexpr auto Upright = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
constexpr auto Planted = RigidbodyConstraints::FreezePosition | Upright;

}  // namespace

KARVEX_COMPONENT(ChristmasLiveEventPerson);
KARVEX_COMPONENT(ChristmasCharacterShooter);
KARVEX_COMPONENT(Enemy);

void Enemy::Describe(Fields& fields) {
    fields.Required("person", _person);
    fields("fleeAuto", _fleeAuto);
    fields("timedAction", _timedAction);
    fields("distanceAction", _distanceAction);
    fields("explosion", _explosion);
    fields("headerPointTransform", _headerPointTransform);
    fields("rigidbody", _rigidbody);
    fields("colliders", _colliders);
    fields("onKillerStartedShooting", _onKillerStartedShooting);
    fields("onLostSightOfPlayer", _onLostSightOfPlayer);
    fields("onLeftInRangeDistanceListener", _onLeftInRangeDistanceListener);
    fields("enemyType", _enemyType);
    fields.Method("ApplyDamageOnPlayer", &Enemy::ApplyDamageOnPlayer);
    fields.Method("ShootPlayer", &Enemy::ShootPlayer);
    fields.Method("OnLostSightOfPlayer", &Enemy::OnLostSightOfPlayer);
    fields.Method("StopShooting", &Enemy::StopShooting);
    fields.Method("Explode", &Enemy::Explode);
    fields.Method("DisableDependencies", &Enemy::DisableDependencies);
}

void Enemy::OnCreate() {
    _hasLeftInRangeListener = _onLeftInRangeDistanceListener.eventType != level::EventType::None;
    if (_person) {
        _person->OnShot.Subscribe(this, &Enemy::OnShot);
        _person->PersontKilled.Subscribe(this, &Enemy::OnPersonKilled);
    }
    if (_fleeAuto && !IsVehicle()) _fleeAuto->Stopped.Subscribe(this, &Enemy::OnMovementStopped);
    level::EventManager::Listen(this, &Enemy::HandleNotifEvent);
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.Subscribe(this, &Enemy::OnLevelEnded);
        level->OnFail.Subscribe(this, [this](const std::string&) { OnLevelEnded(); });
    }
    _killer = GetComponent<world::Killer>();
}

void Enemy::OnDestroy() {
    if (_person) {
        _person->OnShot.UnsubscribeAll(this);
        _person->PersontKilled.UnsubscribeAll(this);
    }
    if (_fleeAuto) _fleeAuto->Stopped.UnsubscribeAll(this);
    if (const Ref<level::EventManager> bus = level::EventManager::Instance()) bus->NotifEvent.UnsubscribeAll(this);
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.UnsubscribeAll(this);
        level->OnFail.UnsubscribeAll(this);
    }
}

double Enemy::MaxHealth() const {
    return _person ? _person->BaseHealth() : 0;
}

double Enemy::CurrentHealth() const {
    return _person ? _person->CurrentHealth() : 0;
}

bool Enemy::IsAlive() const {
    return _person && _person->IsAlive();
}

Ref<world::PersonModel> Enemy::Model() const {
    return _person ? _person->Model() : nullptr;
}

Ref<world::PersonWeapon> Enemy::Weapon() const {
    return GetComponentInChildren<world::PersonWeapon>(true);
}

void Enemy::Reset() {
    if (_person) {
        _person->Reset();
        // What a pooled person last held goes, but never the gun it fights with.
        const Ref<world::PersonWeapon> weapon = Weapon();
        const Ref<SceneObject> held = _person->RightHandAttachment();
        if (held && !(weapon && weapon->GetTransform().IsChildOf(held->GetTransform()))) {
            _person->DestroyRightHandAttachment();
        }
    }
    if (const Ref<world::PersonModel> model = Model()) model->GetSceneObject().SetActive(true);
    for (const Ref<Collider>& collider : _colliders) {
        if (collider) collider->SetEnabled(true);
    }
    if (_distanceAction) _distanceAction->ResetActionExecution();
    if (_timedAction) _timedAction->Reset();
    SetDependenciesEnabled(true);
    if (_enemyType == christmas::EnemyType::Rocket) {
        if (const Ref<world::PersonWeapon> weapon = Weapon()) {
            weapon->OnProjectileInstantiated = [self = Ref<Enemy>(this)](SceneObject& projectile) {
                if (const Ref<ChristmasRocket> rocket = projectile.GetComponent<ChristmasRocket>()) {
                    rocket->SetEnemy(self.Get());
                }
            };
        }
    }
    if (_rigidbody) {
        _rigidbody->SetUseGravity(!IsVehicle());
        _rigidbody->SetConstraints(Upright);
    }
    // Each life is a target of the level, which the spawner counts down as it falls.
    world::CurrentMission::RegisterTarget(GetSceneObject());
}

void Enemy::Setup(const EnemyConfig& config) {
    _damage = config.Damage;
    _scorePoints = config.ScorePoints;
    if (_person) _person->SetMaxHealth(config.MaxHealth);
    if (_fleeAuto && !IsVehicle()) _fleeAuto->SetRunSpeed({config.MovementSpeed, config.MovementSpeed});
    if (_timedAction) {
        for (auto& element : _timedAction->Elements()) element.SetTotalTime(config.AttackDelaySeconds);
    }
    if (const Ref<world::PersonWeapon> weapon = Weapon()) {
        // The gun's bursts keep the attack's pace: a burst and its pause last one attack delay.
        const float burst = weapon->BurstSize().max;
        const float rate = weapon->ShootRate().max;
        const float pause = burst > 1 && rate > 0 ? std::max(0.0F, config.AttackDelaySeconds - burst / rate)
                                                  : std::max(0.0F, config.AttackDelaySeconds);
        weapon->SetBurstInterval({pause, pause});
    }
    _canExplode = config.CanExplode;
    if (_explosion) {
        _explosion->SetRadius(static_cast<float>(config.ExplosionRadius));
        _explosion->SetOverrideDamage(config.ExplosionDamage);
    }
}

void Enemy::SetDependenciesEnabled(bool enabled) {
    if (_fleeAuto && !IsVehicle()) _fleeAuto->SetEnabled(enabled);
    if (_timedAction) _timedAction->SetEnabled(enabled);
    if (_distanceAction) _distanceAction->SetEnabled(enabled);
}

void Enemy::ApplyDamageOnPlayer() {
    if (_enemyType == christmas::EnemyType::Rocket || !IsAlive()) return;
    DoDamageToPlayer();
}

void Enemy::DoDamageToPlayer() {
    if (!_playerStatus) return;
    _playerStatus->SetCurrentHealth(_playerStatus->CurrentHealth() - _damage);
}

void Enemy::ShootPlayer() {
    _onKillerStartedShooting.PerformAction(GetSceneObject());
}

void Enemy::OnLostSightOfPlayer() {
    if (_distanceAction) _distanceAction->ResetActionExecution();
    if (_killer) _killer->StopPlayerKill();
    _onLostSightOfPlayer.PerformAction(GetSceneObject());
}

void Enemy::StopShooting() {
    if (_killer) _killer->StopPlayerKill();
    _onLostSightOfPlayer.PerformAction(GetSceneObject());
}

void Enemy::Explode() {
    if (!_canExplode || !_explosion) return;
    _explosion->Explode();
    if (const Ref<world::PersonModel> model = Model()) _explosion->DoFeedback(&model->GetSceneObject());
}

void Enemy::DisableDependencies() {
    if (_fleeAuto && !IsVehicle()) {
        _fleeAuto->Disable();
        _fleeAuto->Stop();
    }
    if (_timedAction) _timedAction->Reset();
}

void Enemy::OnShot(double damage, bool headshot) {
    if (TookDamage.HasSubscribers()) TookDamage(*this, {.Damage = damage, .IsHeadshot = headshot});
}

void Enemy::OnMovementStopped() {
    if (_rigidbody) _rigidbody->SetConstraints(Planted);
}

void Enemy::HandleNotifEvent(const level::Event& event) {
    if (!Enabled() || !_hasLeftInRangeListener || !_onLeftInRangeDistanceListener.VerifyTo(event)) return;
    if (_distanceAction) _distanceAction->ResetActionExecution();
    if (_killer) _killer->StopPlayerKill();
}

void Enemy::OnLevelEnded() {
    if (!Enabled()) return;
    if (_killer) _killer->StopPlayerKill();
    _onLostSightOfPlayer.PerformAction(GetSceneObject());
}

void Enemy::OnPersonKilled(const world::Person::KilledInfo& info) {
    Explode();
    for (const Ref<Collider>& collider : _colliders) {
        if (collider) collider->SetEnabled(false);
    }
    if (_rigidbody) _rigidbody->SetUseGravity(false);
    DisableDependencies();
    SetDependenciesEnabled(false);
    if (_distanceAction) _distanceAction->ResetActionExecution();
    if (_killer) _killer->StopPlayerKill();
    world::CurrentMission::OnTargetEliminated(GetSceneObject());
    Killed(*this, {.IsHeadshot = info.isHeadshot});
}

void EnemyDestroyer::DestroyEnemy(Enemy& enemy) {
    if (enemy.EnemyType() == EnemyType::Jeep) return;
    _hostComponent.StartRoutine(DestroyEnemyRoutine(&enemy));
}

Routine EnemyDestroyer::DestroyEnemyRoutine(Ref<Enemy> enemy) {
    co_await Seconds(ReturnDelaySeconds);
    if (!enemy) co_return;
    if (const Ref<world::PersonModel> model = enemy->Model()) model->GetSceneObject().SetActive(true);
    _objectPool.DisposeObject(&enemy->GetSceneObject());
}

}  // namespace karvex::liveevents::christmas
