#pragma once

#include <memory>

#include "base/signal.h"
#include "game/campaign/random/spot_managers.h"
#include "game/liveevents/seasonal/halloween/match/audio.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/finish.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/score.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"
#include "game/liveevents/seasonal/level_controller.h"

namespace karvex::campaign {
class SpotManager;
}

namespace karvex::liveevents::halloween {

class HalloweenLiveEventZombieTextureSetter;

/// The pieces of a Halloween match that the shared level controller runs.
struct HalloweenMatchParts {
    using Enemy = Zombie;
    using KilledInfo = ZombieKilledInfo;
    using Spawn = ZombieSpawn;
    using Timer = HalloweenLiveEventMatchTimer;
    using TimedSpawner = HalloweenLiveEventTimedSpawner;
    using Config = HalloweenLiveEventGameplayConfig;
    using ConfigGetter = HalloweenLiveEventConfigGetter;
    using StaticData = HalloweenLiveEventGameplayStaticData;
    using ScoreCounter = PlayerScoreCounter;
    using KilledStorage = KilledZombieStorage;
    using ResultCreator = MatchResultCreator;
    using Finish = HalloweenLiveEventMatchFinish;
    using Destroyer = ZombieDestroyer;
    using EnemyConfigLoader = ZombieConfigLoader;
    using MatchTimerConfigLoader = halloween::MatchTimerConfigLoader;
    using SpawnConfigLoader = ZombieSpawnConfigLoader;

    static constexpr std::string_view modeName = "Halloween";
    static constexpr std::string_view spawnField = "zombieSpawn";
    static constexpr menus::MenusScreen briefingScreen = menus::MenusScreen::HalloweenLiveEventBriefing;

    static Signal<Zombie&>& Spawned(ZombieSpawn& spawn) { return spawn.ZombieSpawned; }
    static bool SetupEnemy(const ZombieConfigLoader& loader, Zombie& zombie, const Config& config) {
        return loader.SetupZombie(zombie, config.zombieConfigMap);
    }
    static void SetupSpawn(const ZombieSpawnConfigLoader& loader, ZombieSpawn& spawn, const Config& config) {
        loader.SetupZombieSpawn(spawn, config.zombieSpawnConfig);
    }
    static void ScoreKill(PlayerScoreCounter& counter, Zombie& zombie, const ZombieKilledInfo& info) {
        counter.OnZombieKilled(zombie, info);
    }
    static void Destroy(ZombieDestroyer& destroyer, Zombie& zombie) { destroyer.DestroyZombie(zombie); }
};

}  // namespace karvex::liveevents::halloween

extern template class karvex::liveevents::seasonal::SeasonalLiveEventLevelController<
    karvex::liveevents::halloween::HalloweenMatchParts>;

namespace karvex::liveevents::halloween {

/// Runs a Halloween match: places the player on a spot drawn for the match, keeps the fog and decorations only where
/// the configuration and the quality allow, gives each zombie its look, and plays the match's sounds.
class HalloweenLiveEventLevelController : public seasonal::SeasonalLiveEventLevelController<HalloweenMatchParts> {
public:
    /// The match being played; empty otherwise, also while a level of another kind runs rather than an error: the
    /// parts that the Christmas match shares with this one ask for it there.
    static Ref<HalloweenLiveEventLevelController> HalloweenInstance();

    /// With each zombie that enters play, once it is configured.
    Signal<Zombie&> ZombieSpawned;

    HalloweenLiveEventLevelController();
    ~HalloweenLiveEventLevelController() override;

    void Describe(Fields& fields) override;

    ZombieSpawn& GetZombieSpawn() { return GetSpawn(); }
    const Ref<campaign::SpotManager>& PlayerSpotManager() const { return _playerSpotManager; }

protected:
    void CreateModeParts() override;
    void WarmPools() override;
    void PlacePlayer() override;
    void StartModeParts() override;
    void PrepareEnemy(Zombie& zombie) override;
    void OnEnemyConfigured(Zombie& zombie) override;
    void RaiseEnemySpawned(Zombie& zombie) override { ZombieSpawned(zombie); }
    bool PlayKillSound(Zombie& zombie) override;
    void DisposeModeListeners() override;
    void TearDownModeParts() override;

private:
    void OnPoolObjectReady(SceneObject& object);
    void ApplyEffectSwitches();
    /// Keeps the object when forced and asked to show it, or, unforced, when asked to show it, the application runs
    /// and the quality is above the lowest; otherwise destroys it. The match's start asks unforced.
    static void KeepOrDestroy(const Ref<SceneObject>& object, bool show, bool forced);

    Ref<campaign::SpotManager> _playerSpotManager;
    Ref<HalloweenLiveEventSounds> _sounds;
    Ref<HalloweenLiveEventZombieTextureSetter> _zombieTextureSetter;

    std::unique_ptr<ZombieWalkAudioPlayer> _zombieWalkAudioPlayer;
    std::unique_ptr<ZombieSpawnAudioPlayer> _zombieSpawnAudioPlayer;
    std::unique_ptr<ZombieDeathAudioPlayer> _zombieDeathAudioPlayer;
    std::unique_ptr<HordeWarningAudioPlayer> _hordeWarningAudioPlayer;
    std::unique_ptr<PlayerDeathAudioPlayer> _playerDeathAudioPlayer;
    std::unique_ptr<PlayerTookDamageAudioPlayer> _playerTookDamageAudioPlayer;
};

}  // namespace karvex::liveevents::halloween
