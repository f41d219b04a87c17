#pragma once

// The bodies of the seasonal level controller, for the file that instantiates it for its mode.

#include "base/fields.h"
#include "base/log.h"
#include "engine/routines/waits.h"
#include "game/app/app.h"
#include "game/level/controller/event_manager.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"
#include "game/liveevents/seasonal/level_controller.h"

namespace karvex::liveevents::seasonal {

template <class Parts>
SeasonalLiveEventLevelController<Parts>::SeasonalLiveEventLevelController() = default;

template <class Parts>
SeasonalLiveEventLevelController<Parts>::~SeasonalLiveEventLevelController() = default;

template <class Parts>
void SeasonalLiveEventLevelController<Parts>::Describe(Fields& fields) {
    LevelController::Describe(fields);
    fields.Required("playerStatus", _playerStatus);
    fields.Required(Parts::spawnField, _spawn);
    fields.Required("matchTimer", _matchTimer);
    fields("fogObject", _fogObject);
    fields("allDecorationsObject", _allDecorationsObject);
    fields.Required("timedSpawner", _timedSpawner);
}

template <class Parts>
auto SeasonalLiveEventLevelController<Parts>::ConfigGetter() -> ConfigGetterType& {
    if (!_configGetter) _configGetter = std::make_unique<ConfigGetterType>();
    return *_configGetter;
}

template <class Parts>
auto SeasonalLiveEventLevelController<Parts>::GetPlayerScoreCounter() -> ScoreCounter& {
    if (!_playerScoreCounter) _playerScoreCounter = std::make_unique<ScoreCounter>(*_playerStatus);
    return *_playerScoreCounter;
}

template <class Parts>
auto SeasonalLiveEventLevelController<Parts>::GetKilledStorage() -> KilledStorage& {
    if (!_killedStorage) _killedStorage = std::make_unique<KilledStorage>(GetPlayerScoreCounter());
    return *_killedStorage;
}

template <class Parts>
halloween::HalloweenLiveEventWeightObjectPool& SeasonalLiveEventLevelController<Parts>::ObjectPool() {
    return _timedSpawner->ObjectPool();
}

template <class Parts>
void SeasonalLiveEventLevelController<Parts>::SetUp() {
    // The match ends only on the timer or the player's death: the base level would otherwise win as soon as no
    // target is left standing, as happens whenever every enemy on the field is down.
    _winOnTargetCountZero = false;
    LevelController::SetUp();
    _destroyer = std::make_unique<Destroyer>(*this, ObjectPool());
    GetPlayerScoreCounter();
    ConfigGetter();
    _matchResultCreator = std::make_unique<ResultCreator>(*_playerStatus, *_playerScoreCounter, *_configGetter);
    _matchFinish = std::make_unique<Finish>(Parts::StaticData::Event(), Parts::StaticData::Data(), *_playerStatus,
                                            GetKilledStorage(), *_matchTimer, *_matchResultCreator);
    CreateModeParts();
    Parts::Spawned(*_spawn).Subscribe(this, &SeasonalLiveEventLevelController::OnEnemySpawned);

    _configGetter->UpdateConfig();
    const Config* config = _configGetter->Get();
    if (!config) {
        // The menus refuse such a configuration before the level loads; a match reached without one stays empty.
        Log::Error("The {} match cannot be set up: {}", Parts::modeName, _configGetter->Error());
        return;
    }
    _configured = true;
    _playerScoreCounter->Setup(config->scoreConfig, config->headshotKillStreakConfig);
    _matchTimerConfigLoader.SetupMatchTimer(*_matchTimer, config->matchTimerConfig);
    Parts::SetupSpawn(_spawnConfigLoader, *_spawn, *config);
    WarmPools();
}

template <class Parts>
void SeasonalLiveEventLevelController<Parts>::WarmPools() {
    ObjectPool().CreateObjects(PooledObjectsPerKind);
}

template <class Parts>
void SeasonalLiveEventLevelController<Parts>::StartUp() {
    PlacePlayer();
    _matchFinish->Start();
    StartModeParts();
    GetKilledStorage().Start();
    LevelController::StartUp();
}

template <class Parts>
void SeasonalLiveEventLevelController<Parts>::OnStartMission() {
    LevelController::OnStartMission();
    // A match reached without its configuration stays empty (see the set-up above).
    if (!_configured) return;
    _playerStatusConfigLoader.SetupPlayerStatus(*_playerStatus, _configGetter->Get()->playerStatusConfig);
    _spawn->MissionStarted();
    OnMatchStarting();
    _matchTimer->RunTimer();
}

template <class Parts>
bool SeasonalLiveEventLevelController<Parts>::ConfigureEnemy(Enemy& enemy) {
    const Config* config = ConfigGetter().Get();
    return config && Parts::SetupEnemy(_enemyConfigLoader, enemy, *config);
}

template <class Parts>
void SeasonalLiveEventLevelController<Parts>::OnEnemySpawned(Enemy& enemy) {
    PrepareEnemy(enemy);
    enemy.Reset();
    enemy.SetTargetPlayer(_playerStatus.Get());
    if (!ConfigureEnemy(enemy)) {
        // A kind that the configuration leaves out does not play: it goes straight back to its pool.
        enemy.SetDependenciesEnabled(false);
        ObjectPool().DisposeObject(&enemy.GetSceneObject());
        return;
    }
    OnEnemyConfigured(enemy);
    WireEnemy(enemy);
}

template <class Parts>
void SeasonalLiveEventLevelController<Parts>::WireEnemy(Enemy& enemy) {
    // An enemy that a pool hands out again while still wired (one taken back without being killed) keeps one
    // listener: its next kill scores once.
    enemy.Killed.Unsubscribe(this, &SeasonalLiveEventLevelController::OnEnemyKilled);
    enemy.Killed.Subscribe(this, &SeasonalLiveEventLevelController::OnEnemyKilled);
    RaiseEnemySpawned(enemy);
}

template <class Parts>
void SeasonalLiveEventLevelController<Parts>::OnEnemyKilled(Enemy& enemy, const KilledInfo& info) {
    // One kill routine for each time the enemy plays: it is wired again only when it comes back from its pool.
    enemy.Killed.Unsubscribe(this, &SeasonalLiveEventLevelController::OnEnemyKilled);
    StartRoutine(KillRoutine(&enemy, info));
}

template <class Parts>
Routine SeasonalLiveEventLevelController<Parts>::KillRoutine(Ref<Enemy> enemy, KilledInfo info) {
    // The scene may be going between two frames of the routine: an enemy destroyed with it is neither scored nor
    // pooled.
    co_await NextFrame();
    if (!enemy) co_return;
    if (PlayKillSound(*enemy)) {
        co_await NextFrame();
        if (!enemy) co_return;
    }
    Parts::ScoreKill(*_playerScoreCounter, *enemy, info);
    co_await NextFrame();
    if (!enemy) co_return;
    Parts::Destroy(*_destroyer, *enemy);
}

template <class Parts>
void SeasonalLiveEventLevelController<Parts>::OnKillCamFinished() {
    // The match has its own end screen: the base's end of the level runs without its popups.
    SetState(level::LevelController::LevelState::Ended);
    level::EventManager::ThrowEvent(level::EventType::KillCamEnded);
    KillCamFinished();
    LevelEnded();
    if (App::IsValid()) App::SaveGame();
}

template <class Parts>
Routine SeasonalLiveEventLevelController<Parts>::ShowFailScreen() {
    // A lost match ends on the match's own end screen as a won one does: the base's fail screen is not shown.
    LevelEnded();
    co_return;
}

template <class Parts>
void SeasonalLiveEventLevelController<Parts>::TearDown() {
    LevelController::TearDown();
    // A scene that goes before its set-up ran (a load that failed) has made none of these.
    if (_matchFinish) _matchFinish->Dispose();
    DisposeModeListeners();
    if (_killedStorage) _killedStorage->Dispose();
    if (_spawn) Parts::Spawned(*_spawn).UnsubscribeAll(this);
    TearDownModeParts();
}

}  // namespace karvex::liveevents::seasonal
