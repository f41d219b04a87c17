#pragma once

#include <memory>

#include "base/signal.h"
#include "game/campaign/random/spot_managers.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/seasonal/halloween/match/audio.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/finish.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/score.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"

namespace karvex::campaign {
class SpotManager;
}

namespace karvex::liveevents::halloween {

class HalloweenLiveEventMatchTimer;
class HalloweenLiveEventTimedSpawner;
class HalloweenLiveEventWeightObjectPool;
class HalloweenLiveEventZombieTextureSetter;
class PlayerStatus;
class Zombie;
class ZombieDestroyer;
class ZombieSpawn;

/// Runs a Halloween match on the level runtime: builds it from the server's configuration, places the player, wires
/// every zombie that enters play, scores kills, and ends only when the timer runs out (a win) or the player dies (a
/// loss). There is no pause.
class HalloweenLiveEventLevelController : public level::LevelController {
public:
    static constexpr int PooledObjectsPerKind = 15;

    /// The match being played; empty otherwise.
    static Ref<HalloweenLiveEventLevelController> HalloweenInstance();

    /// With each zombie that enters play, once it is configured.
    Signal<Zombie&> ZombieSpawned;

    HalloweenLiveEventLevelController();
    ~HalloweenLiveEventLevelController() override;

    void Describe(Fields& fields) override;

    HalloweenLiveEventConfigGetter& ConfigGetter();
    ZombieSpawn& GetZombieSpawn() { return *_zombieSpawn; }
    PlayerScoreCounter& GetPlayerScoreCounter();
    KilledZombieStorage& GetKilledZombieStorage();
    PlayerStatus& GetPlayerStatus() { return *_playerStatus; }
    HalloweenLiveEventMatchTimer& MatchTimer() { return *_matchTimer; }
    HalloweenLiveEventMatchFinish& MatchFinish() { return *_matchFinish; }
    const Ref<campaign::SpotManager>& PlayerSpotManager() const { return _playerSpotManager; }
    HalloweenLiveEventWeightObjectPool& ObjectPool();
    /// Whether the configuration could be built; without it nothing spawns and the timer never runs.
    bool IsConfigured() const { return _configured; }

    void OnStartMission() override;
    void OnPause() override {}
    void OnResume() override {}
    bool UsesSideBar() const override { return false; }

protected:
    void SetUp() override;
    void StartUp() override;
    void TearDown() override;
    void HandleAppPause(bool /*paused*/) override {}
    menus::MenusScreen GetBriefingMenu() const override;
    void OnKillCamFinished() override;
    Routine ShowFailScreen() override;

private:
    void OnZombieSpawned(Zombie& zombie);
    void OnZombieKilled(Zombie& zombie, const ZombieKilledInfo& info);
    Routine KillRoutine(Ref<Zombie> zombie, ZombieKilledInfo info);
    void OnPoolObjectReady(SceneObject& object);
    void ApplyEffectSwitches();
    /// Keeps the object when asked to show it, the application runs and the quality is above the lowest.
    static void KeepOrDestroy(const Ref<SceneObject>& object, bool show);

    Ref<PlayerStatus> _playerStatus;
    Ref<ZombieSpawn> _zombieSpawn;
    Ref<campaign::SpotManager> _playerSpotManager;
    Ref<HalloweenLiveEventMatchTimer> _matchTimer;
    Ref<HalloweenLiveEventSounds> _sounds;
    Ref<SceneObject> _fogObject;
    Ref<SceneObject> _allDecorationsObject;
    Ref<HalloweenLiveEventTimedSpawner> _timedSpawner;
    Ref<HalloweenLiveEventZombieTextureSetter> _zombieTextureSetter;

    std::unique_ptr<ZombieDestroyer> _zombieDestroyer;
    std::unique_ptr<HalloweenLiveEventConfigGetter> _configGetter;
    std::unique_ptr<PlayerScoreCounter> _playerScoreCounter;
    std::unique_ptr<KilledZombieStorage> _killedZombieStorage;
    std::unique_ptr<MatchResultCreator> _matchResultCreator;
    std::unique_ptr<HalloweenLiveEventMatchFinish> _matchFinish;
    ZombieConfigLoader _zombieConfigLoader;
    MatchTimerConfigLoader _matchTimerConfigLoader;
    ZombieSpawnConfigLoader _zombieSpawnConfigLoader;
    PlayerStatusConfigLoader _playerStatusConfigLoader;
    std::unique_ptr<ZombieWalkAudioPlayer> _zombieWalkAudioPlayer;
    std::unique_ptr<ZombieSpawnAudioPlayer> _zombieSpawnAudioPlayer;
    std::unique_ptr<ZombieDeathAudioPlayer> _zombieDeathAudioPlayer;
    std::unique_ptr<HordeWarningAudioPlayer> _hordeWarningAudioPlayer;
    std::unique_ptr<PlayerDeathAudioPlayer> _playerDeathAudioPlayer;
    std::unique_ptr<PlayerTookDamageAudioPlayer> _playerTookDamageAudioPlayer;
    bool _configured = false;
};

}  // namespace karvex::liveevents::halloween
