#pragma once

#include <memory>
#include <vector>

#include "base/signal.h"
#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/christmas/match/enemy.h"
#include "game/liveevents/seasonal/christmas/match/finish.h"
#include "game/liveevents/seasonal/christmas/match/score.h"
#include "game/liveevents/seasonal/christmas/match/spawning.h"
#include "game/liveevents/seasonal/christmas/match/timer.h"
#include "game/liveevents/seasonal/christmas/match/vehicles.h"
#include "game/liveevents/seasonal/level_controller.h"

namespace karvex::liveevents::christmas {

/// The pieces of a Christmas match that the shared level controller runs.
struct ChristmasMatchParts {
    using Enemy = christmas::Enemy;
    using KilledInfo = EnemyKilledInfo;
    using Spawn = EnemySpawn;
    using Timer = ChristmasLiveEventMatchTimer;
    using TimedSpawner = ChristmasLiveEventTimedSpawner;
    using Config = ChristmasLiveEventGameplayConfig;
    using ConfigGetter = ChristmasLiveEventConfigGetter;
    using StaticData = ChristmasLiveEventGameplayStaticData;
    using ScoreCounter = PlayerScoreCounter;
    using KilledStorage = KilledEnemyStorage;
    using ResultCreator = MatchResultCreator;
    using Finish = ChristmasLiveEventMatchFinish;
    using Destroyer = EnemyDestroyer;
    using EnemyConfigLoader = christmas::EnemyConfigLoader;
    using MatchTimerConfigLoader = christmas::MatchTimerConfigLoader;
    using SpawnConfigLoader = EnemySpawnConfigLoader;

    static constexpr std::string_view modeName = "Christmas";
    static constexpr std::string_view spawnField = "enemySpawn";
    static constexpr menus::MenusScreen briefingScreen = menus::MenusScreen::ChristmasLiveEventBriefing;

    static Signal<Enemy&>& Spawned(EnemySpawn& spawn) { return spawn.EnemySpawned; }
    static bool SetupEnemy(const EnemyConfigLoader& loader, Enemy& enemy, const Config& config) {
        return loader.SetupEnemy(enemy, config.enemyConfigMap);
    }
    static void SetupSpawn(const EnemySpawnConfigLoader& loader, EnemySpawn& spawn, const Config& config) {
        loader.SetupEnemySpawn(spawn, config.enemySpawnsConfig);
    }
    static void ScoreKill(PlayerScoreCounter& counter, Enemy& enemy, const EnemyKilledInfo& info) {
        counter.OnEnemyKilled(enemy, info);
    }
    static void Destroy(EnemyDestroyer& destroyer, Enemy& enemy) { destroyer.DestroyEnemy(enemy); }
};

}  // namespace karvex::liveevents::christmas

extern template class karvex::liveevents::seasonal::SeasonalLiveEventLevelController<
    karvex::liveevents::christmas::ChristmasMatchParts>;

namespace karvex::liveevents::christmas {

/// Runs a Christmas match: seats the player on the sledge of a route drawn for the match, keeps only that route's
/// targets and jeep paths, puts a jeep on each of them when the match starts, and stops the sledge at the end.
class ChristmasLiveEventLevelController : public seasonal::SeasonalLiveEventLevelController<ChristmasMatchParts> {
public:
    /// The match being played; empty otherwise, also while a level of another kind runs rather than an error, as the
    /// Halloween match's.
    static Ref<ChristmasLiveEventLevelController> ChristmasInstance();

    /// With each enemy that enters play, once it is configured.
    Signal<Enemy&> EnemySpawned;

    ChristmasLiveEventLevelController();
    ~ChristmasLiveEventLevelController() override;

    void Describe(Fields& fields) override;

    EnemySpawn& GetEnemySpawn() { return GetSpawn(); }
    /// Drawn on first use, once a match, among the level's sledge paths.
    int SledgePathIndex();
    /// The jeeps placed at the start of the match.
    const std::vector<Ref<Enemy>>& Jeeps() const { return _jeeps; }

protected:
    void PlacePlayer() override { SelectSledgePathAndSetPlayerPosition(); }
    void OnMatchStarting() override { SetupVehicles(); }
    void RaiseEnemySpawned(Enemy& enemy) override { EnemySpawned(enemy); }
    void TearDownModeParts() override;

private:
    void SelectSledgePathAndSetPlayerPosition();
    void SetupVehicles();
    void StopSledge();

    Ref<SledgePathsManager> _sledgePathsManager;
    Ref<JeepPathsManager> _jeepPathsManager;
    int _sledgePathIndex = -1;
    std::vector<Ref<Enemy>> _jeeps;
};

}  // namespace karvex::liveevents::christmas
