#include "game/liveevents/seasonal/christmas/match/level_controller.h"

#include <algorithm>

#include "base/fields.h"
#include "base/log.h"
#include "engine/math/random.h"
#include "engine/routines/waits.h"
#include "game/app/app.h"
#include "game/level/controller/event_manager.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/liveevents/seasonal/christmas/christmas_data.h"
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

void ChristmasLiveEventLevelController::SetUp() {
    // The match ends only on the timer or the player's death: the base level would otherwise win as soon as no
    // target is left standing, as happens whenever every enemy on the field is down.
    _winOnTargetCountZero = false;
    LevelController::SetUp();
    _enemyDestroyer = std::make_unique<EnemyDestroyer>(*this, ObjectPool());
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

void ChristmasLiveEventLevelController::OnStartMission() {
    LevelController::OnStartMission();
    // A match reached without its configuration stays empty (see the set-up above).
    if (!_configured) return;
    _playerStatusConfigLoader.SetupPlayerStatus(*_playerStatus, _configGetter->Get()->playerStatusConfig);
    _enemySpawn->MissionStarted();
    SetupVehicles();
    _matchTimer->RunTimer();
}

bool ChristmasLiveEventLevelController::ConfigureEnemy(Enemy& enemy) {
    const ChristmasLiveEventGameplayConfig* config = ConfigGetter().Get();
    return config && _enemyConfigLoader.SetupEnemy(enemy, config->enemyConfigMap);
}

void ChristmasLiveEventLevelController::OnEnemySpawned(Enemy& enemy) {
    enemy.Reset();
    enemy.SetTargetPlayer(_playerStatus.Get());
    if (!ConfigureEnemy(enemy)) {
        // A kind that the configuration leaves out does not play: it goes straight back to its pool.
        enemy.SetDependenciesEnabled(false);
        ObjectPool().DisposeObject(&enemy.GetSceneObject());
        return;
    }
    WireEnemy(enemy);
}

void ChristmasLiveEventLevelController::WireEnemy(Enemy& enemy) {
    // An enemy that a pool hands out again while still wired (one taken back without being killed) keeps one
    // listener: its next kill scores once.
    enemy.Killed.Unsubscribe(this, &ChristmasLiveEventLevelController::OnEnemyKilled);
    enemy.Killed.Subscribe(this, &ChristmasLiveEventLevelController::OnEnemyKilled);
    EnemySpawned(enemy);
}

void ChristmasLiveEventLevelController::OnEnemyKilled(Enemy& enemy, const EnemyKilledInfo& info) {
    // One kill routine for each time the enemy plays: it is wired again only when it comes back from its pool.
    enemy.Killed.Unsubscribe(this, &ChristmasLiveEventLevelController::OnEnemyKilled);
    StartRoutine(KillRoutine(&enemy, info));
}

Routine ChristmasLiveEventLevelController::KillRoutine(Ref<Enemy> enemy, EnemyKilledInfo info) {
    // The scene may be going between two frames of the routine: an enemy destroyed with it is neither scored nor
    // pooled.
    co_await NextFrame();
    if (!enemy) co_return;
    _playerScoreCounter->OnEnemyKilled(*enemy, info);
    co_await NextFrame();
    if (!enemy) co_return;
    _enemyDestroyer->DestroyEnemy(*enemy);
}

void ChristmasLiveEventLevelController::OnKillCamFinished() {
    // The match has its own end screen: the base's end of the level runs without its popups.
    SetState(level::LevelController::LevelState::Ended);
    level::EventManager::ThrowEvent(level::EventType::KillCamEnded);
    KillCamFinished();
    LevelEnded();
    if (App::IsValid()) App::SaveGame();
}

Routine ChristmasLiveEventLevelController::ShowFailScreen() {
    // A lost match ends on the match's own end screen as a won one does: the base's fail screen is not shown.
    LevelEnded();
    co_return;
}

void ChristmasLiveEventLevelController::TearDown() {
    LevelController::TearDown();
    // A scene that goes before its set-up ran (a load that failed) has made none of these.
    if (_matchFinish) _matchFinish->Dispose();
    if (_killedEnemyStorage) _killedEnemyStorage->Dispose();
    if (_enemySpawn) _enemySpawn->EnemySpawned.UnsubscribeAll(this);
    OnWin.UnsubscribeAll(this);
    OnFail.UnsubscribeAll(this);
}

int ChristmasLiveEventLevelController::SledgePathIndex() {
    if (_sledgePathIndex < 0) {
        // A scene without sledge paths has nothing to draw from: index 0, which names no path, and nothing is seated.
        const int count = _sledgePathsManager->GetPathsCount();
        _sledgePathIndex = count > 0 ? Random::Range(0, count) : 0;
    }
    return _sledgePathIndex;
}

void ChristmasLiveEventLevelController::SelectSledgePathAndSetPlayerPosition() {
    const int index = SledgePathIndex();
    const Ref<SledgePath> path = _sledgePathsManager->GetPathAtIndex(index);
    // Without a sledge path (a scene that has none) the player stays where the scene put it, and nothing is pruned.
    if (!path) return;
    if (const Ref<Transform> sledge = _sledgePathsManager->SledgeTrans()) {
        sledge->SetParent(path->GetTransform(), false);
        sledge->SetLocalPosition(Vector3::Zero);
    }
    const Ref<Transform> seat = _sledgePathsManager->PlayerCameraTransform();
    // The seat belongs to the sledge and the player to the level's own scene; while either is still missing (a level
    // being laid out) the player stays where the level put it and the route is pruned all the same.
    if (const Ref<shooting::CharacterShooter> shooter = FindObjectOfType<shooting::CharacterShooter>();
        shooter && seat) {
        Transform& player = shooter->GetTransform();
        player.SetParent(seat, false);
        player.SetLocalPosition(Vector3::Zero);
        player.SetRotation(Quaternion::Euler(0, path->PlayerEulerAngleY(), 0));
        if (const Ref<shooting::CameraMovement> camera = shooter->CameraMovement()) {
            camera->GetTransform().SetLocalRotation(Quaternion::Euler(path->PlayerLookVerticalAngle(), 0, 0));
            // The camera keeps its own aim angles and would turn back to them on the next input: they are taken from
            // the rotation just set.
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
    // A level without jeeps has no jeep paths and no manager of them: there is nothing to prune.
    if (_jeepPathsManager) {
        std::vector<int> keep;
        for (const Ref<JeepPath>& jeepPath : path->JeepPaths()) {
            if (jeepPath) keep.push_back(jeepPath->Index());
        }
        _jeepPathsManager->DestroyPathsExcept(keep);
    }
}

void ChristmasLiveEventLevelController::StopSledge() {
    _sledgePathsManager->StopSledgeAtIndex(SledgePathIndex());
}

void ChristmasLiveEventLevelController::SetupVehicles() {
    const Ref<SledgePath> path = _sledgePathsManager->GetPathAtIndex(SledgePathIndex());
    const Ref<SceneObject>& jeepTemplate = _enemySpawn->JeepTemplate();
    // No route (a level without sledge paths) or no jeep template (a level without jeeps, whose routes list no jeep
    // paths): no jeep is placed. The template, where there is one, is an enemy of the scene.
    if (!path || !jeepTemplate) return;
    for (const Ref<JeepPath>& jeepPath : path->JeepPaths()) {
        const Ref<SceneObject> jeep = Instantiate(jeepTemplate, Ref<Transform>(&jeepPath->GetTransform()));
        jeep->SetActive(true);
        jeep->GetTransform().SetLocalPosition(Vector3::Zero);
        const Ref<Enemy> enemy = jeep->GetComponent<Enemy>();
        _jeeps.push_back(enemy);
        enemy->Reset();
        enemy->SetTargetPlayer(_playerStatus.Get());
        // A jeep plays as a rifle enemy.
        ConfigureEnemy(*enemy);
        WireEnemy(*enemy);
    }
}

}  // namespace karvex::liveevents::christmas
