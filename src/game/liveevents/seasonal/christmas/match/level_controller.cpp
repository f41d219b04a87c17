#include "game/liveevents/seasonal/christmas/match/level_controller.h"

#include <algorithm>

#include "base/log.h"
#include "engine/math/random.h"
#include "engine/routines/waits.h"
#include "game/app/app.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/liveevents/seasonal/christmas/christmas_data.h"
#include "game/menus/menus_screen.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/current_mission.h"

namespace karvex::liveevents::christmas {

KARVEX_COMPONENT(ChristmasLiveEventLevelController);
KARVEX_COMPONENT(ChristmasLiveEventMatchTimer);

ChristmasLiveEventLevelController::ChristmasLiveEventLevelController() = default;

ChristmasLiveEventLevelController::~ChristmasLiveEventLevelController() = default;

Ref<ChristmasLiveEventLevelController> ChristmasLiveEventLevelController::ChristmasInstance() {
    const Ref<LevelController> level = Instance();
    return level ? Ref<ChristmasLiveEventLevelController>(dynamic_cast<ChristmasLiveEventLevelController*>(level.Get()))
                 : nullptr;
}

void ChristmasLiveEventLevelController::Describe(Fields& fields) {
    LevelController::Describe(fields);
    fields.Required("playerStatus", _playerStatus);
    fields.Required("enemySpawn", _enemySpawn);
    fields.Required("sledgePathsManager", _sledgePathsManager);
    fields("jeepPathsManager", _jeepPathsManager);
    fields.Required("matchTimer", _matchTimer);
    fields("fogObject", _fogObject);
    fields("allDecorationsObject", _allDecorationsObject);
    fields.Required("timedSpawner", _timedSpawner);
}

menus::MenusScreen ChristmasLiveEventLevelController::GetBriefingMenu() const {
    return menus::MenusScreen::ChristmasLiveEventBriefing;
}

ChristmasLiveEventConfigGetter& ChristmasLiveEventLevelController::ConfigGetter() {
    if (!_configGetter) _configGetter = std::make_unique<ChristmasLiveEventConfigGetter>();
    return *_configGetter;
}

PlayerScoreCounter& ChristmasLiveEventLevelController::GetPlayerScoreCounter() {
    if (!_playerScoreCounter) _playerScoreCounter = std::make_unique<PlayerScoreCounter>(*_playerStatus);
    return *_playerScoreCounter;
}

KilledEnemyStorage& ChristmasLiveEventLevelController::GetKilledEnemyStorage() {
    if (!_killedEnemyStorage) _killedEnemyStorage = std::make_unique<KilledEnemyStorage>(GetPlayerScoreCounter());
    return *_killedEnemyStorage;
}

halloween::HalloweenLiveEventWeightObjectPool& ChristmasLiveEventLevelController::ObjectPool() {
    return _timedSpawner->ObjectPool();
}

int ChristmasLiveEventLevelController::SledgePathIndex() {
    if (_sledgePathIndex < 0) {
        const int count = _sledgePathsManager ? _sledgePathsManager->GetPathsCount() : 0;
        _sledgePathIndex = count > 0 ? Random::Range(0, count) : 0;
    }
    return _sledgePathIndex;
}

void ChristmasLiveEventLevelController::SetUp() {
    _winOnTargetCountZero = false;
    LevelController::SetUp();
    auto* pool = dynamic_cast<ChristmasLiveEventWeightObjectPool*>(&ObjectPool());
    if (pool) _enemyDestroyer = std::make_unique<EnemyDestroyer>(*this, *pool);
    GetPlayerScoreCounter();
    ConfigGetter();
    _matchResultCreator = std::make_unique<MatchResultCreator>(*_playerStatus, *_playerScoreCounter, *_configGetter);
    _matchFinish = std::make_unique<ChristmasLiveEventMatchFinish>(
        ChristmasLiveEventGameplayStaticData::Event(), ChristmasLiveEventGameplayStaticData::Data(), *_playerStatus,
        GetKilledEnemyStorage(), *_matchTimer, *_matchResultCreator);
    _enemySpawn->EnemySpawned.Subscribe(this, &ChristmasLiveEventLevelController::OnEnemySpawned);

    _configGetter->UpdateConfig();
    const ChristmasLiveEventGameplayConfig* config = _configGetter->Get();
    if (!config) {
        // The menus refuse such a configuration before the level loads; a match reached without one stays empty.
        Log::Error("The Christmas match cannot be set up: {}", _configGetter->Error());
        return;
    }
    _configured = true;
    _playerScoreCounter->Setup(config->scoreConfig, config->headshotKillStreakConfig);
    _matchTimerConfigLoader.SetupMatchTimer(*_matchTimer, config->matchTimerConfig);
    _enemySpawnConfigLoader.SetupEnemySpawn(*_enemySpawn, config->enemySpawnsConfig);
    ObjectPool().CreateObjects(PooledObjectsPerKind);
}

void ChristmasLiveEventLevelController::StartUp() {
    SelectSledgePathAndSetPlayerPosition();
    _matchFinish->Start();
    GetKilledEnemyStorage().Start();
    LevelController::StartUp();
}

void ChristmasLiveEventLevelController::SelectSledgePathAndSetPlayerPosition() {
    if (!_sledgePathsManager) return;
    const int index = SledgePathIndex();
    const Ref<SledgePath> path = _sledgePathsManager->GetPathAtIndex(index);
    if (!path) return;
    if (const Ref<Transform> sledge = _sledgePathsManager->SledgeTrans()) {
        sledge->SetParent(path->GetTransform(), false);
        sledge->SetLocalPosition(Vector3::Zero);
    }
    const Ref<Transform> seat = _sledgePathsManager->PlayerCameraTransform();
    if (const Ref<shooting::CharacterShooter> shooter = FindObjectOfType<shooting::CharacterShooter>();
        shooter && seat) {
        Transform& player = shooter->GetTransform();
        player.SetParent(seat, false);
        player.SetLocalPosition(Vector3::Zero);
        player.SetRotation(Quaternion::Euler(0, path->PlayerEulerAngleY(), 0));
        if (const Ref<shooting::CameraMovement> camera = shooter->CameraMovement()) {
            camera->GetTransform().SetLocalRotation(Quaternion::Euler(path->PlayerLookVerticalAngle(), 0, 0));
            camera->SetAngleToForward();
        }
        if (const Ref<shooting::CharacterMovement> movement = shooter->GetComponent<shooting::CharacterMovement>()) {
            movement->Reset();
        }
    }
    _sledgePathsManager->DestroyPathsExcept(index);
    OnWin.Subscribe(this, &ChristmasLiveEventLevelController::StopSledge);
    OnFail.Subscribe(this, [this](const std::string&) { StopSledge(); });

    const std::vector<Ref<level::TargetGenerator>>& kept = path->TargetGenerators();
    for (const Ref<level::TargetGenerator>& generator : FindObjectsOfType<level::TargetGenerator>()) {
        if (std::ranges::find(kept, generator) == kept.end()) Destroy(&generator->GetSceneObject());
    }
    if (_jeepPathsManager) {
        std::vector<int> keep;
        for (const Ref<JeepPath>& jeepPath : path->JeepPaths()) {
            if (jeepPath) keep.push_back(jeepPath->Index());
        }
        _jeepPathsManager->DestroyPathsExcept(keep);
    }
}

void ChristmasLiveEventLevelController::StopSledge() {
    if (_sledgePathsManager) _sledgePathsManager->StopSledgeAtIndex(SledgePathIndex());
}

void ChristmasLiveEventLevelController::OnStartMission() {
    LevelController::OnStartMission();
    if (!_configured) return;
    _playerStatusConfigLoader.SetupPlayerStatus(*_playerStatus, _configGetter->Get()->playerStatusConfig);
    _enemySpawn->MissionStarted();
    SetupVehicles();
    _matchTimer->RunTimer();
}

void ChristmasLiveEventLevelController::SetupVehicles() {
    const Ref<SledgePath> path = _sledgePathsManager ? _sledgePathsManager->GetPathAtIndex(SledgePathIndex()) : nullptr;
    const Ref<SceneObject>& jeepTemplate = _enemySpawn->JeepTemplate();
    if (!path || !jeepTemplate) return;
    for (const Ref<JeepPath>& jeepPath : path->JeepPaths()) {
        if (!jeepPath) continue;
        const Ref<SceneObject> jeep = Instantiate(jeepTemplate, Ref<Transform>(&jeepPath->GetTransform()));
        jeep->SetActive(true);
        jeep->GetTransform().SetLocalPosition(Vector3::Zero);
        const Ref<Enemy> enemy = jeep->GetComponent<Enemy>();
        if (!enemy) continue;
        _jeeps.push_back(enemy);
        enemy->Reset();
        enemy->SetTargetPlayer(_playerStatus.Get());
        _enemyConfigLoader.SetupEnemy(*enemy, _configGetter->Get()->enemyConfigMap);
        WireEnemy(*enemy);
    }
}

void ChristmasLiveEventLevelController::OnEnemySpawned(Enemy& enemy) {
    enemy.Reset();
    enemy.SetTargetPlayer(_playerStatus.Get());
    const ChristmasLiveEventGameplayConfig* config = _configGetter ? _configGetter->Get() : nullptr;
    if (!config || !_enemyConfigLoader.SetupEnemy(enemy, config->enemyConfigMap)) {
        // A kind that the configuration leaves out does not play: it goes straight back to its pool.
        enemy.SetDependenciesEnabled(false);
        ObjectPool().DisposeObject(&enemy.GetSceneObject());
        return;
    }
    WireEnemy(enemy);
}

void ChristmasLiveEventLevelController::WireEnemy(Enemy& enemy) {
    enemy.Killed.Unsubscribe(this, &ChristmasLiveEventLevelController::OnEnemyKilled);
    enemy.Killed.Subscribe(this, &ChristmasLiveEventLevelController::OnEnemyKilled);
    EnemySpawned(enemy);
}

void ChristmasLiveEventLevelController::OnEnemyKilled(Enemy& enemy, const EnemyKilledInfo& info) {
    enemy.Killed.Unsubscribe(this, &ChristmasLiveEventLevelController::OnEnemyKilled);
    StartRoutine(KillRoutine(&enemy, info));
}

Routine ChristmasLiveEventLevelController::KillRoutine(Ref<Enemy> enemy, EnemyKilledInfo info) {
    co_await NextFrame();
    if (!enemy) co_return;
    _playerScoreCounter->OnEnemyKilled(*enemy, info);
    co_await NextFrame();
    if (!enemy) co_return;
    if (_enemyDestroyer) _enemyDestroyer->DestroyEnemy(*enemy);
}

void ChristmasLiveEventLevelController::OnKillCamFinished() {
    // The match has its own end screen: the base's end of the level runs without its popups.
    SetState(level::LevelState::Ended);
    level::EventManager::ThrowEvent(level::EventType::KillCamEnded);
    KillCamFinished();
    LevelEnded();
    if (App::IsValid()) App::SaveGame();
}

Routine ChristmasLiveEventLevelController::ShowFailScreen() {
    LevelEnded();
    co_return;
}

void ChristmasLiveEventLevelController::TearDown() {
    LevelController::TearDown();
    if (_matchFinish) _matchFinish->Dispose();
    if (_killedEnemyStorage) _killedEnemyStorage->Dispose();
    if (_enemySpawn) _enemySpawn->EnemySpawned.UnsubscribeAll(this);
    OnWin.UnsubscribeAll(this);
    OnFail.UnsubscribeAll(this);
}

}  // namespace karvex::liveevents::christmas
