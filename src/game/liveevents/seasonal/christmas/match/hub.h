#pragma once

#include "game/liveevents/seasonal/christmas/match/enemy.h"
#include "game/liveevents/seasonal/christmas/match/finish.h"
#include "game/liveevents/seasonal/christmas/match/level_controller.h"
#include "game/liveevents/seasonal/match_hub.h"

namespace karvex::liveevents::christmas {

/// The Christmas match as its screens hear it: the shared relays, with the enemies, the jeeps and the gangs.
class ChristmasLiveEventHub
    : public seasonal::SeasonalLiveEventHub<ChristmasLiveEventLevelController, ChristmasLiveEventMatchFinish,
                                            MatchResultData, &ChristmasLiveEventLevelController::ChristmasInstance> {
public:
    Signal<Enemy&> EnemyCreated;
    Signal<Enemy&, const Enemy::TookDamageInfo&> EnemyTookDamage;
    Signal<const EnemySpawnConfig&> GangWillSpawn;
    Signal<const EnemySpawnConfig&> GangSpawned;

    /// A hub whose screen goes without being dismissed (the menus torn down with the level) takes its relays off the
    /// match as `Dispose` does, so that no match event reaches a hub that is gone.
    ~ChristmasLiveEventHub() override { Dispose(); }

private:
    void OnStart(ChristmasLiveEventLevelController& level) override;
    void OnDispose(ChristmasLiveEventLevelController& level) override;
    void OnEnemySpawned(Enemy& enemy);
    void TriggerEnemyCreated(Enemy& enemy) { EnemyCreated(enemy); }
    void TriggerEnemyTookDamage(Enemy& enemy, const Enemy::TookDamageInfo& info) { EnemyTookDamage(enemy, info); }
    void TriggerGangWillSpawn(const EnemySpawnConfig& config) { GangWillSpawn(config); }
    void TriggerGangSpawned(const EnemySpawnConfig& config) { GangSpawned(config); }
};

}  // namespace karvex::liveevents::christmas
