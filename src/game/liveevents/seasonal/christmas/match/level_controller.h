#pragma once

#include <memory>

#include "base/signal.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/christmas/match/enemy.h"
#include "game/liveevents/seasonal/christmas/match/finish.h"
#include "game/liveevents/seasonal/christmas/match/score.h"
#include "game/liveevents/seasonal/christmas/match/spawning.h"
#include "game/liveevents/seasonal/christmas/match/timer.h"
#include "game/liveevents/seasonal/christmas/match/vehicles.h"

namespace karvex::liveevents::christmas {

/// Runs a Christmas match on the level runtime: builds it from the server's configuration, seats the player on the
/// sledge of a route drawn for the match, puts a jeep on each of that route's jeep paths, wires every enemy that
/// enters play, scores kills, and ends only when the timer runs out (a win) or the player dies (a loss). There is no
/// pause.
class ChristmasLiveEventLevelController : public level::LevelController {
public:
    static constexpr int PooledObjectsPerKind = 15;

    /// The match being played; empty otherwise.
    static Ref<ChristmasLiveEventLevelController> ChristmasInstance();

    /// With each enemy that enters play, once it is configured.
    Signal<Enemy&> EnemySpawned;

    ChristmasLiveEventLevelController();
    ~ChristmasLiveEventLevelController() override;

    void Describe(Fields& fields) override;

    ChristmasLiveEventConfigGetter& ConfigGetter();
    christmas::EnemySpawn& GetEnemySpawn() { return *_enemySpawn; }
    PlayerScoreCounter& GetPlayerScoreCounter();
    KilledEnemyStorage& GetKilledEnemyStorage();
    PlayerStatus& GetPlayerStatus() { return *_playerStatus; }
    ChristmasLiveEventMatchTimer& MatchTimer() { return *_matchTimer; }
    ChristmasLiveEventMatchFinish& MatchFinish() { return *_matchFinish; }
    halloween::HalloweenLiveEventWeightObjectPool& ObjectPool();
    /// Drawn on first use, once a match, among the level's sledge paths.
    int SledgePathIndex();
    /// The jeeps placed at the start of the match.
    const std::vector<Ref<Enemy>>& Jeeps() const { return _jeeps; }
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
    void SelectSledgePathAndSetPlayerPosition();
    void SetupVehicles();
    void StopSledge();
    void OnEnemySpawned(Enemy& enemy);
    void WireEnemy(Enemy& enemy);
    void OnEnemyKilled(Enemy& enemy, const EnemyKilledInfo& info);
    Routine KillRoutine(Ref<Enemy> enemy, EnemyKilledInfo info);

    Ref<PlayerStatus> _playerStatus;
    Ref<christmas::EnemySpawn> _enemySpawn;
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
    halloween::PlayerStatusConfigLoader _playerStatusConfigLoader;
    int _sledgePathIndex = -1;
    std::vector<Ref<Enemy>> _jeeps;
    bool _configured = false;
};

}  // namespace karvex::liveevents::christmas
