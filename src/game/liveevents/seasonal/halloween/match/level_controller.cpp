#include "game/liveevents/seasonal/halloween/match/level_controller.h"

#include "game/app/app.h"
#include "game/campaign/random/spot_managers.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/liveevents/seasonal/level_controller_impl.h"

template class karvex::liveevents::seasonal::SeasonalLiveEventLevelController<
    karvex::liveevents::halloween::HalloweenMatchParts>;

namespace karvex::liveevents::halloween {

KARVEX_COMPONENT(HalloweenLiveEventLevelController);

HalloweenLiveEventLevelController::HalloweenLiveEventLevelController() = default;

HalloweenLiveEventLevelController::~HalloweenLiveEventLevelController() = default;

// Null as well when the current level is of another kind: the HUD, the hub and the briefing ask for it and simply do
// nothing outside this mode's match, where a failure would end the game.
Ref<HalloweenLiveEventLevelController> HalloweenLiveEventLevelController::HalloweenInstance() {
    const Ref<LevelController> level = Instance();
    return level ? Ref<HalloweenLiveEventLevelController>(dynamic_cast<HalloweenLiveEventLevelController*>(level.Get()))
                 : nullptr;
}

void HalloweenLiveEventLevelController::Describe(Fields& fields) {
    SeasonalLiveEventLevelController::Describe(fields);
    fields("playerSpotManager", _playerSpotManager);
    fields.Required("sounds", _sounds);
    fields("zombieTextureSetter", _zombieTextureSetter);
}

void HalloweenLiveEventLevelController::CreateModeParts() {
    _zombieWalkAudioPlayer = std::make_unique<ZombieWalkAudioPlayer>(*_sounds);
    _zombieSpawnAudioPlayer = std::make_unique<ZombieSpawnAudioPlayer>(*_sounds);
    _zombieDeathAudioPlayer = std::make_unique<ZombieDeathAudioPlayer>(*_sounds);
    _hordeWarningAudioPlayer = std::make_unique<HordeWarningAudioPlayer>(*_spawn, *_sounds);
    _playerDeathAudioPlayer = std::make_unique<PlayerDeathAudioPlayer>(*_playerStatus, *_sounds);
    _playerTookDamageAudioPlayer = std::make_unique<PlayerTookDamageAudioPlayer>(*_playerStatus, *_sounds);
}

void HalloweenLiveEventLevelController::WarmPools() {
    ObjectPool().SubscribeObjectReady(this, &HalloweenLiveEventLevelController::OnPoolObjectReady);
    SeasonalLiveEventLevelController::WarmPools();
    if (App::IsValid()) App::UnloadUnusedAssets();
}

void HalloweenLiveEventLevelController::PlacePlayer() {
    // A scene built without spots keeps the player where the scene put it.
    if (_playerSpotManager) {
        _playerSpotManager->PlaceSpots();
        _playerSpotManager->DestroySpots(true);
    }
    ApplyEffectSwitches();
}

void HalloweenLiveEventLevelController::StartModeParts() {
    _hordeWarningAudioPlayer->Start();
    _playerDeathAudioPlayer->Start();
    _playerTookDamageAudioPlayer->Start();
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

void HalloweenLiveEventLevelController::OnPoolObjectReady(SceneObject& object) {
    // A scene without a texture setter shows its zombies as their templates are.
    if (!_zombieTextureSetter) return;
    if (const Ref<Zombie> zombie = object.GetComponent<Zombie>()) _zombieTextureSetter->SetZombieTexture(*zombie);
}

void HalloweenLiveEventLevelController::PrepareEnemy(Zombie& zombie) {
    // A pooled zombie makes its model only when it first comes out, after its pool made it ready: it gets its look
    // then too.
    if (_zombieTextureSetter) _zombieTextureSetter->SetZombieTexture(zombie);
}

void HalloweenLiveEventLevelController::OnEnemyConfigured(Zombie& zombie) {
    _zombieWalkAudioPlayer->AddZombie(zombie);
    _zombieSpawnAudioPlayer->AddZombie(zombie);
}

bool HalloweenLiveEventLevelController::PlayKillSound(Zombie& zombie) {
    _zombieDeathAudioPlayer->OnZombieKilled(zombie);
    return true;
}

void HalloweenLiveEventLevelController::DisposeModeListeners() {
    // Made in the set-up, which a scene that failed to load never ran.
    if (_hordeWarningAudioPlayer) _hordeWarningAudioPlayer->Dispose();
    if (_playerDeathAudioPlayer) _playerDeathAudioPlayer->Dispose();
    if (_playerTookDamageAudioPlayer) _playerTookDamageAudioPlayer->Dispose();
}

void HalloweenLiveEventLevelController::TearDownModeParts() {
    // A scene torn down as it fails to load may lack its spawner.
    if (_timedSpawner) ObjectPool().UnsubscribeObjectReady(this, &HalloweenLiveEventLevelController::OnPoolObjectReady);
}

}  // namespace karvex::liveevents::halloween
