#pragma once

#include <memory>

#include "base/signal.h"
#include "engine/routines/routine.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/seasonal/halloween/match/audio.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/finish.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/score.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"
#include "game/menus/menus_screen.h"

namespace karvex::campaign {
class SpotManager;
}

namespace karvex::liveevents::halloween {

class HalloweenLiveEventZombieTextureSetter;

/// Runs a Halloween match on the level runtime: builds it from the server's configuration, places the player on a
/// spot drawn for the match, keeps the fog and decorations only where the configuration and the quality allow, gives
/// each zombie its look and sounds, wires every zombie that enters play to the configuration and the scoring, spreads
/// each kill over the next frames (its death sound, its score, then back to the pool), and ends only when the timer
/// runs out (a win) or the player dies (a loss), through the level's own win and fail. There is no pause.
class HalloweenLiveEventLevelController : public level::LevelController {
public:
    static constexpr int PooledObjectsPerKind = 15;

    /// The match being played; empty otherwise, also while a level of another kind runs rather than an error: the
    /// HUD, the hub and the briefing ask for it and simply do nothing outside this mode's match, where a failure would
    /// end the game.
    static Ref<HalloweenLiveEventLevelController> HalloweenInstance();

    HalloweenLiveEventLevelController();
    ~HalloweenLiveEventLevelController() override;

    /// Seconds of real time between a lost match and its end screen, the scene's fail delay.
    float FailDelayTime() const { return _failDelayTime; }

    void Describe(Fields& fields) override;

    // The spawn, the score counter, the kill records and the player status carry a `Get` prefix: each would
    // otherwise bear its own type's name and hide that type from the rest of the class.
    /// Made on first use.
    HalloweenLiveEventConfigGetter& ConfigGetter();
    ZombieSpawn& GetZombieSpawn() { return *_zombieSpawn; }
    /// Made on first use from the player status.
    PlayerScoreCounter& GetPlayerScoreCounter();
    /// Made on first use from the score counter.
    KilledZombieStorage& GetKilledZombieStorage();
    PlayerStatus& GetPlayerStatus() { return *_playerStatus; }
    HalloweenLiveEventMatchTimer& MatchTimer() { return *_matchTimer; }
    HalloweenLiveEventMatchFinish& MatchFinish() { return *_matchFinish; }
    const Ref<campaign::SpotManager>& PlayerSpotManager() const { return _playerSpotManager; }
    HalloweenLiveEventWeightObjectPool& ObjectPool();

protected:
    void HandleAppPause(bool /*paused*/) override {}
    void TearDown() override;
    void SetUp() override;
    void StartUp() override;
    menus::MenusScreen GetBriefingMenu() const override { return menus::MenusScreen::HalloweenLiveEventBriefing; }

public:
    void OnPause() override {}
    void OnResume() override {}
    void OnStartMission() override;
    /// The match's end has screens of its own over the whole view; its briefing has the side bar, as a mission's does.
    bool UsesSideBar() const override { return false; }

protected:
    void OnKillCamFinished() override;
    Routine ShowFailScreen() override;

private:
    void OnZombieSpawned(Zombie& zombie);
    void OnZombieKilled(Zombie& zombie, const ZombieKilledInfo& info);
    Routine KillRoutine(Ref<Zombie> zombie, ZombieKilledInfo info);
    void OnPoolObjectReady(SceneObject& object);
    void ApplyEffectSwitches();
    /// Keeps the object when forced and asked to show it, or, unforced, when asked to show it, the application runs
    /// and the quality is above the lowest; otherwise destroys it. The match's start asks unforced.
    static void KeepOrDestroy(const Ref<SceneObject>& object, bool show, bool forced);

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
    std::unique_ptr<MatchResultCreator> _matchResultCreator;
    std::unique_ptr<PlayerScoreCounter> _playerScoreCounter;
    std::unique_ptr<KilledZombieStorage> _killedZombieStorage;
    std::unique_ptr<HalloweenLiveEventMatchFinish> _matchFinish;
    std::unique_ptr<HalloweenLiveEventConfigGetter> _configGetter;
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
    /// Whether the configuration could be built: a match reached without one (the menus refuse such a document, so
    /// only a broken start does) places nothing and never runs its timer, rather than play on records of zeros.
    bool _configured = false;

public:
    /// With each zombie that enters play, once it is configured.
    Signal<Zombie&> ZombieSpawned;
};

}  // namespace karvex::liveevents::halloween
