#pragma once

#include <memory>
#include <vector>

#include "base/signal.h"
#include "engine/routines/routine.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/christmas/match/enemy.h"
#include "game/liveevents/seasonal/christmas/match/finish.h"
#include "game/liveevents/seasonal/christmas/match/score.h"
#include "game/liveevents/seasonal/christmas/match/spawning.h"
#include "game/liveevents/seasonal/christmas/match/timer.h"
#include "game/liveevents/seasonal/christmas/match/vehicles.h"
#include "game/menus/menus_screen.h"

namespace karvex::liveevents::christmas {

/// Runs a Christmas match on the level runtime: builds it from the server's configuration, seats the player on the
/// sledge of a route drawn for the match, keeps only that route's targets and jeep paths, puts a jeep on each of them
/// when the match starts, wires every enemy that enters play to the configuration and the scoring, spreads each kill
/// over the next frames (its score, then back to the pool), stops the sledge at the end, and ends only when the timer
/// runs out (a win) or the player dies (a loss), through the level's own win and fail. There is no pause.
class ChristmasLiveEventLevelController : public level::LevelController {
public:
    static constexpr int PooledObjectsPerKind = 15;

    /// The match being played; empty otherwise, also while a level of another kind runs rather than an error: the
    /// HUD, the hub and the briefing ask for it and simply do nothing outside this mode's match, where a failure would
    /// end the game.
    static Ref<ChristmasLiveEventLevelController> ChristmasInstance();

    ChristmasLiveEventLevelController();
    ~ChristmasLiveEventLevelController() override;

    /// Seconds of real time between a lost match and its end screen, the scene's fail delay.
    float FailDelayTime() const { return _failDelayTime; }

    void Describe(Fields& fields) override;

    // The spawn, the score counter, the kill records and the player status carry a `Get` prefix: each would
    // otherwise bear its own type's name and hide that type from the rest of the class.
    /// Made on first use.
    ChristmasLiveEventConfigGetter& ConfigGetter();
    EnemySpawn& GetEnemySpawn() { return *_enemySpawn; }
    /// Made on first use from the player status.
    PlayerScoreCounter& GetPlayerScoreCounter();
    /// Made on first use from the score counter.
    KilledEnemyStorage& GetKilledEnemyStorage();
    PlayerStatus& GetPlayerStatus() { return *_playerStatus; }
    ChristmasLiveEventMatchTimer& MatchTimer() { return *_matchTimer; }
    ChristmasLiveEventMatchFinish& MatchFinish() { return *_matchFinish; }
    /// The timed spawner's weighted pool.
    halloween::HalloweenLiveEventWeightObjectPool& ObjectPool();
    /// Drawn on first use, once a match, among the level's sledge paths.
    int SledgePathIndex();
    /// The jeeps placed at the start of the match.
    const std::vector<Ref<Enemy>>& Jeeps() const { return _jeeps; }

protected:
    void HandleAppPause(bool /*paused*/) override {}
    void TearDown() override;
    void SetUp() override;
    void StartUp() override;
    menus::MenusScreen GetBriefingMenu() const override { return menus::MenusScreen::ChristmasLiveEventBriefing; }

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
    void OnEnemySpawned(Enemy& enemy);
    /// Configures the enemy with its kind's entry (a jeep's is the rifle's); false when the configuration leaves the
    /// kind out.
    bool ConfigureEnemy(Enemy& enemy);
    /// Lets the match score the enemy's kill and the rest of the match hear that it came.
    void WireEnemy(Enemy& enemy);
    void OnEnemyKilled(Enemy& enemy, const EnemyKilledInfo& info);
    Routine KillRoutine(Ref<Enemy> enemy, EnemyKilledInfo info);
    void SelectSledgePathAndSetPlayerPosition();
    void SetupVehicles();
    void StopSledge();

    Ref<PlayerStatus> _playerStatus;
    Ref<EnemySpawn> _enemySpawn;
    Ref<SledgePathsManager> _sledgePathsManager;
    Ref<JeepPathsManager> _jeepPathsManager;
    Ref<ChristmasLiveEventMatchTimer> _matchTimer;
    Ref<SceneObject> _fogObject;
    Ref<SceneObject> _allDecorationsObject;
    Ref<ChristmasLiveEventTimedSpawner> _timedSpawner;
    std::unique_ptr<EnemyDestroyer> _enemyDestroyer;
    std::unique_ptr<MatchResultCreator> _matchResultCreator;
    std::unique_ptr<PlayerScoreCounter> _playerScoreCounter;
    std::unique_ptr<KilledEnemyStorage> _killedEnemyStorage;
    std::unique_ptr<ChristmasLiveEventMatchFinish> _matchFinish;
    std::unique_ptr<ChristmasLiveEventConfigGetter> _configGetter;
    EnemyConfigLoader _enemyConfigLoader;
    MatchTimerConfigLoader _matchTimerConfigLoader;
    EnemySpawnConfigLoader _enemySpawnConfigLoader;
    PlayerStatusConfigLoader _playerStatusConfigLoader;
    int _sledgePathIndex = -1;
    /// Whether the configuration could be built: a match reached without one (the menus refuse such a document, so
    /// only a broken start does) places nothing and never runs its timer, rather than play on records of zeros.
    bool _configured = false;
    /// Kept so that the match's hub can take its listeners off the jeeps, which no pool holds.
    std::vector<Ref<Enemy>> _jeeps;

public:
    /// With each enemy that enters play, once it is configured.
    Signal<Enemy&> EnemySpawned;
};

}  // namespace karvex::liveevents::christmas
