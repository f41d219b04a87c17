#include "game/liveevents/seasonal/halloween/match/level_controller.h"

#include "base/fields.h"
#include "base/log.h"
#include "engine/routines/waits.h"
#include "game/app/app.h"
#include "game/campaign/random/spot_managers.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/level/controller/event_manager.h"

namespace karvex::liveevents::halloween {

KARVEX_COMPONENT(HalloweenLiveEventLevelController);

HalloweenLiveEventLevelController::HalloweenLiveEventLevelController() = default;

HalloweenLiveEventLevelController::~HalloweenLiveEventLevelController() = default;

Ref<HalloweenLiveEventLevelController> HalloweenLiveEventLevelController::HalloweenInstance() {
    const Ref<LevelController> level = Instance();
    return level ? Ref<HalloweenLiveEventLevelController>(dynamic_cast<HalloweenLiveEventLevelController*>(level.Get()))
                 : nullptr;
}

void HalloweenLiveEventLevelController::Describe(Fields& fields) {
    LevelController::Describe(fields);
    fields.Required("playerStatus", _playerStatus);
    fields.Required("zombieSpawn", _zombieSpawn);
    fields("playerSpotManager", _playerSpotManager);
    fields.Required("matchTimer", _matchTimer);
    fields.Required("sounds", _sounds);
    fields("fogObject", _fogObject);
    fields("allDecorationsObject", _allDecorationsObject);
    fields.Required("timedSpawner", _timedSpawner);
    fields("zombieTextureSetter", _zombieTextureSetter);
}

HalloweenLiveEventConfigGetter& HalloweenLiveEventLevelController::ConfigGetter() {
    if (!_configGetter) _configGetter = std::make_unique<HalloweenLiveEventConfigGetter>();
    return *_configGetter;
}

PlayerScoreCounter& HalloweenLiveEventLevelController::GetPlayerScoreCounter() {
    if (!_playerScoreCounter) _playerScoreCounter = std::make_unique<PlayerScoreCounter>(*_playerStatus);
    return *_playerScoreCounter;
}

KilledZombieStorage& HalloweenLiveEventLevelController::GetKilledZombieStorage() {
    if (!_killedZombieStorage) _killedZombieStorage = std::make_unique<KilledZombieStorage>(GetPlayerScoreCounter());
    return *_killedZombieStorage;
}

HalloweenLiveEventWeightObjectPool& HalloweenLiveEventLevelController::ObjectPool() {
    return _timedSpawner->ObjectPool();
}

void HalloweenLiveEventLevelController::SetUp() {
    // The match ends only on the timer or the player's death: the base level would otherwise win as soon as no
    // target is left standing, as happens whenever every zombie on the field is down.
    _winOnTargetCountZero = false;
    LevelController::SetUp();
    _zombieDestroyer = std::make_unique<ZombieDestroyer>(*this, ObjectPool());
    GetPlayerScoreCounter();
    ConfigGetter();
    _matchResultCreator = std::make_unique<MatchResultCreator>(*_playerStatus, *_playerScoreCounter, *_configGetter);
    _matchFinish = std::make_unique<HalloweenLiveEventMatchFinish>(
        HalloweenLiveEventGameplayStaticData::Event(), HalloweenLiveEventGameplayStaticData::Data(), *_playerStatus,
        GetKilledZombieStorage(), *_matchTimer, *_matchResultCreator);
    _zombieWalkAudioPlayer = std::make_unique<ZombieWalkAudioPlayer>(*_sounds);
    _zombieSpawnAudioPlayer = std::make_unique<ZombieSpawnAudioPlayer>(*_sounds);
    _zombieDeathAudioPlayer = std::make_unique<ZombieDeathAudioPlayer>(*_sounds);
    _hordeWarningAudioPlayer = std::make_unique<HordeWarningAudioPlayer>(*_zombieSpawn, *_sounds);
    _playerDeathAudioPlayer = std::make_unique<PlayerDeathAudioPlayer>(*_playerStatus, *_sounds);
    _playerTookDamageAudioPlayer = std::make_unique<PlayerTookDamageAudioPlayer>(*_playerStatus, *_sounds);
    _zombieSpawn->ZombieSpawned.Subscribe(this, &HalloweenLiveEventLevelController::OnZombieSpawned);

    _configGetter->UpdateConfig();
    const HalloweenLiveEventGameplayConfig* config = _configGetter->Get();
    if (!config) {
        // The menus refuse such a configuration before the level loads; a match reached without one stays empty.
        Log::Error("The Halloween match cannot be set up: {}", _configGetter->Error());
        return;
    }
    _configured = true;
    _playerScoreCounter->Setup(config->scoreConfig, config->headshotKillStreakConfig);
    _matchTimerConfigLoader.SetupMatchTimer(*_matchTimer, config->matchTimerConfig);
    _zombieSpawnConfigLoader.SetupZombieSpawn(*_zombieSpawn, config->zombieSpawnConfig);
    ObjectPool().SubscribeObjectReady(this, &HalloweenLiveEventLevelController::OnPoolObjectReady);
    ObjectPool().CreateObjects(PooledObjectsPerKind);
    if (App::IsValid()) App::UnloadUnusedAssets();
}

void HalloweenLiveEventLevelController::StartUp() {
    // A scene built without spots keeps the player where the scene put it.
    if (_playerSpotManager) {
        _playerSpotManager->PlaceSpots();
        _playerSpotManager->DestroySpots(true);
    }
    ApplyEffectSwitches();
    _matchFinish->Start();
    _hordeWarningAudioPlayer->Start();
    _playerDeathAudioPlayer->Start();
    _playerTookDamageAudioPlayer->Start();
    GetKilledZombieStorage().Start();
    LevelController::StartUp();
}

void HalloweenLiveEventLevelController::ApplyEffectSwitches() {
    // A match whose configuration could not be built keeps both, as far as the quality allows.
    const HalloweenLiveEventGameplayConfig* config = ConfigGetter().Get();
    const MatchEffectConfig effects = config ? config->matchEffectConfig : MatchEffectConfig{};
    KeepOrDestroy(_fogObject, effects.ShowFog, false);
    KeepOrDestroy(_allDecorationsObject, effects.ShowDecorations, false);
}

void HalloweenLiveEventLevelController::KeepOrDestroy(const Ref<SceneObject>& object, bool show, bool forced) {
    // Fog and decorations are optional parts of the scene.
    if (!object) return;
    const bool keep = forced ? show
                             : show && App::IsValid() &&
                                   App::Quality().CurrentRuntimeQuality() != graphics::KarvexRuntimeQuality::GameLow;
    if (!keep) Destroy(object);
}

void HalloweenLiveEventLevelController::OnStartMission() {
    LevelController::OnStartMission();
    // A match reached without its configuration stays empty (see the set-up above).
    if (!_configured) return;
    _playerStatusConfigLoader.SetupPlayerStatus(*_playerStatus, _configGetter->Get()->playerStatusConfig);
    _zombieSpawn->MissionStarted();
    _matchTimer->RunTimer();
}

void HalloweenLiveEventLevelController::OnPoolObjectReady(SceneObject& object) {
    // A scene without a texture setter shows its zombies as their templates are.
    if (!_zombieTextureSetter) return;
    if (const Ref<Zombie> zombie = object.GetComponent<Zombie>()) _zombieTextureSetter->SetZombieTexture(*zombie);
}

void HalloweenLiveEventLevelController::OnZombieSpawned(Zombie& zombie) {
    // A pooled zombie makes its model only when it first comes out, after its pool made it ready: it gets its look
    // then too.
    if (_zombieTextureSetter) _zombieTextureSetter->SetZombieTexture(zombie);
    zombie.Reset();
    zombie.SetTargetPlayer(_playerStatus.Get());
    const HalloweenLiveEventGameplayConfig* config = ConfigGetter().Get();
    if (!config || !_zombieConfigLoader.SetupZombie(zombie, config->zombieConfigMap)) {
        // A kind that the configuration leaves out does not play: it goes straight back to its pool.
        zombie.SetDependenciesEnabled(false);
        ObjectPool().DisposeObject(&zombie.GetSceneObject());
        return;
    }
    _zombieWalkAudioPlayer->AddZombie(zombie);
    _zombieSpawnAudioPlayer->AddZombie(zombie);
    // A zombie that a pool hands out again while still wired (one taken back without being killed) keeps one
    // listener: its next kill scores once.
    zombie.Killed.Unsubscribe(this, &HalloweenLiveEventLevelController::OnZombieKilled);
    zombie.Killed.Subscribe(this, &HalloweenLiveEventLevelController::OnZombieKilled);
    ZombieSpawned(zombie);
}

void HalloweenLiveEventLevelController::OnZombieKilled(Zombie& zombie, const ZombieKilledInfo& info) {
    // One kill routine for each time the zombie plays: it is wired again only when it comes back from its pool.
    zombie.Killed.Unsubscribe(this, &HalloweenLiveEventLevelController::OnZombieKilled);
    StartRoutine(KillRoutine(&zombie, info));
}

Routine HalloweenLiveEventLevelController::KillRoutine(Ref<Zombie> zombie, ZombieKilledInfo info) {
    // The scene may be going between two frames of the routine: a zombie destroyed with it is neither scored nor
    // pooled.
    co_await NextFrame();
    if (!zombie) co_return;
    _zombieDeathAudioPlayer->OnZombieKilled(*zombie);
    co_await NextFrame();
    if (!zombie) co_return;
    _playerScoreCounter->OnZombieKilled(*zombie, info);
    co_await NextFrame();
    if (!zombie) co_return;
    _zombieDestroyer->DestroyZombie(*zombie);
}

void HalloweenLiveEventLevelController::OnKillCamFinished() {
    // The match has its own end screen: the base's end of the level runs without its popups.
    SetState(level::LevelController::LevelState::Ended);
    level::EventManager::ThrowEvent(level::EventType::KillCamEnded);
    KillCamFinished();
    LevelEnded();
    if (App::IsValid()) App::SaveGame();
}

Routine HalloweenLiveEventLevelController::ShowFailScreen() {
    // A lost match ends on the match's own end screen as a won one does: the base's fail screen is not shown.
    LevelEnded();
    co_return;
}

void HalloweenLiveEventLevelController::TearDown() {
    LevelController::TearDown();
    // A scene that goes before its set-up ran (a load that failed) has made none of these.
    if (_matchFinish) _matchFinish->Dispose();
    if (_hordeWarningAudioPlayer) _hordeWarningAudioPlayer->Dispose();
    if (_playerDeathAudioPlayer) _playerDeathAudioPlayer->Dispose();
    if (_playerTookDamageAudioPlayer) _playerTookDamageAudioPlayer->Dispose();
    if (_killedZombieStorage) _killedZombieStorage->Dispose();
    if (_zombieSpawn) _zombieSpawn->ZombieSpawned.UnsubscribeAll(this);
    if (_timedSpawner) ObjectPool().UnsubscribeObjectReady(this, &HalloweenLiveEventLevelController::OnPoolObjectReady);
}

}  // namespace karvex::liveevents::halloween
