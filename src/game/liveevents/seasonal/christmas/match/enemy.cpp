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
#include "game/liveevents/seasonal/opponent_steps.h"
#include "game/shooting/impacts/explosion.h"
#include "game/weapons/model/weapon_data.h"
#include "game/world/current_mission.h"
#include "game/world/movement/flee.h"
#include "game/world/people/killer.h"
#include "game/world/people/person_model.h"
#include "game/world/people/person_weapon.h"

namespace karvex::liveevents::christmas {

KARVEX_COMPONENT(ChristmasLiveEventPerson);
KARVEX_COMPONENT(ChristmasCharacterShooter);
KARVEX_COMPONENT(Enemy);
// The jeeps' exceptions and the step at death reach the steps that the enemies share with the zombies.
static_assert(seasonal::OpponentSteps<Enemy>::canBeVehicle && seasonal::OpponentSteps<Enemy>::hasDyingStep);

bool ChristmasLiveEventPerson::TakeDamages(double damage, bool headshot, bool /*isExplosion*/) {
    return halloween::TakeEventDamages(
        *this, _currentHealth, headshot ? _headShotDamageMultiplier : _bodyShotDamageMultiplier, damage, headshot);
}

void ChristmasCharacterShooter::SetUp() {
    CharacterShooter::SetUp();
    _allCurrentBoosts = halloween::CurrentAppliedBoosts();
}

float ChristmasCharacterShooter::GetCoolDownDelay() const {
    // Before a rifle is set up there is no fire rate to boost: the shooter's own delay stands.
    if (!_weaponData) return CharacterShooter::GetCoolDownDelay();
    return 1 / _weaponData->GetFireRateWithModifiers(_allCurrentBoosts);
}

// Only the person is required. The movement (a jeep has none of its own), the attack timing, the explosion, the
// rigid body and the life bar's anchor are optional parts of a template, and each use below skips one that is absent.
void Enemy::Describe(Fields& fields) {
    fields.Required("person", _person);
    fields("fleeAuto", _fleeAuto);
    fields("timedAction", _timedAction);
    fields("distanceAction", _distanceAction);
    // Only an enemy whose template gives it an explosion can blow up.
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
    SubscribeToPerson();
    level::EventManager::Listen(this, &Enemy::HandleNotifEvent);
    // The Christmas level controller's win and fail are those of the level controller it is.
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.Subscribe(this, &Enemy::OnLevelEnded);
        level->OnFail.Subscribe(this, [this](const std::string&) { OnLevelEnded(); });
    }
    _killer = GetComponent<world::Killer>();
}

void Enemy::OnDestroy() {
    UnsubscribeFromPerson();
    if (const Ref<level::EventManager> bus = level::EventManager::Instance()) bus->NotifEvent.UnsubscribeAll(this);
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.UnsubscribeAll(this);
        level->OnFail.UnsubscribeAll(this);
    }
}

Ref<world::PersonWeapon> Enemy::Weapon() const {
    return GetComponentInChildren<world::PersonWeapon>(true);
}

void Enemy::Reset() {
    _person->Reset();
    // What a pooled person last held goes, but never the gun it fights with.
    const Ref<world::PersonWeapon> gun = Weapon();
    const Ref<SceneObject> held = _person->RightHandAttachment();
    if (held && !(gun && gun->GetTransform().IsChildOf(held->GetTransform()))) {
        _person->DestroyRightHandAttachment();
    }
    ResetLife();
    // The rockets' owner is hooked once the rest of the life is reset; nothing in the reset fires the gun.
    if (_enemyType == christmas::EnemyType::Rocket) {
        if (const Ref<world::PersonWeapon> weapon = Weapon()) {
            weapon->OnProjectileInstantiated = [self = Ref<Enemy>(this)](SceneObject& projectile) {
                if (const Ref<ChristmasRocket> rocket = projectile.GetComponent<ChristmasRocket>()) {
                    rocket->SetEnemy(self.Get());
                }
            };
        }
    }
}

void Enemy::Setup(const EnemyConfig& config) {
    // The gun's pace is set after the shared settings, the explosion's among them; neither reads the other.
    SetupShared(config);
    if (const Ref<world::PersonWeapon> weapon = Weapon()) {
        // The gun's bursts keep the attack's pace: a burst and its pause last one attack delay. A gun with no shoot
        // rate has no burst length to take off.
        const float burst = weapon->BurstSize().Max;
        const float rate = weapon->ShootRate().Max;
        const float pause = burst > 1 && rate > 0 ? std::max(0.0F, config.AttackDelaySeconds - burst / rate)
                                                  : std::max(0.0F, config.AttackDelaySeconds);
        weapon->SetBurstInterval({pause, pause});
    }
}

void Enemy::ApplyDamageOnPlayer() {
    // A dead enemy strikes no more: its timed action may still run the step that was due in the frame it died.
    if (_enemyType == christmas::EnemyType::Rocket || !IsAlive()) return;
    HurtPlayer();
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

void Enemy::OnShot(double damage, bool headshot) {
    Steps::OnShot(*this, damage, headshot);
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

void Enemy::OnDying() {
    if (_distanceAction) _distanceAction->ResetActionExecution();
    // The killer is stopped at death too, not only when the level ends: its attack routines end and its kill
    // actions are ready to fire again, or the pooled enemy would come back with its attack spent.
    if (_killer) _killer->StopPlayerKill();
}

// The shared steps of each life

void Enemy::SubscribeToPerson() {
    Steps::SubscribeToPerson(*this);
}

void Enemy::UnsubscribeFromPerson() {
    Steps::UnsubscribeFromPerson(*this);
}

double Enemy::MaxHealth() const {
    return _person->BaseHealth();
}

double Enemy::CurrentHealth() const {
    return _person->CurrentHealth();
}

bool Enemy::IsAlive() const {
    return _person->IsAlive();
}

Ref<world::PersonModel> Enemy::Model() const {
    return _person->Model();
}

void Enemy::SetTargetPlayer(PlayerStatus* playerStatus) {
    _playerStatus = playerStatus;
}

void Enemy::ResetLife() {
    Steps::ResetLife(*this);
}

void Enemy::SetupShared(const seasonal::EnemyKindConfig& config) {
    Steps::Setup(*this, config);
}

void Enemy::SetDependenciesEnabled(bool enabled) {
    Steps::SetDependenciesEnabled(*this, enabled);
}

void Enemy::HurtPlayer() {
    Steps::HurtPlayer(*this);
}

void Enemy::Explode() {
    Steps::Explode(*this);
}

void Enemy::DisableDependencies() {
    Steps::DisableDependencies(*this);
}

void Enemy::OnMovementStopped() {
    Steps::OnMovementStopped(*this);
}

void Enemy::OnPersonKilled(const world::Person::KilledInfo& info) {
    Steps::OnPersonKilled(*this, info);
}

void EnemyDestroyer::DestroyEnemy(Enemy& enemy) {
    if (enemy.EnemyType() != EnemyType::Jeep) _hostComponent.StartRoutine(DestroyEnemyRoutine(&enemy));
}

Routine EnemyDestroyer::DestroyEnemyRoutine(Ref<Enemy> enemy) {
    return seasonal::OpponentSteps<Enemy>::ReturnToPool(std::move(enemy), _objectPool, ReturnDelaySeconds);
}

}  // namespace karvex::liveevents::christmas
