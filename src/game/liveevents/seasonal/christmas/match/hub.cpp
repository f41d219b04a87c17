#include "game/liveevents/seasonal/christmas/match/hub.h"

namespace karvex::liveevents::christmas {

void ChristmasLiveEventHub::OnStart(ChristmasLiveEventLevelController& level) {
    level.EnemySpawned.Subscribe(this, &ChristmasLiveEventHub::OnEnemySpawned);
    GangSpawn& gangs = level.GetEnemySpawn().GetGangSpawn();
    RelayWaves(gangs.GangWillSpawn, gangs.GangSpawned, GangWillSpawn, GangSpawned);
}

void ChristmasLiveEventHub::OnDispose(ChristmasLiveEventLevelController& level) {
    level.EnemySpawned.UnsubscribeAll(this);
    level.GetEnemySpawn().GetGangSpawn().GangWillSpawn.UnsubscribeAll(this);
    level.GetEnemySpawn().GetGangSpawn().GangSpawned.UnsubscribeAll(this);
    for (const Ref<Enemy>& jeep : level.Jeeps()) {
        if (jeep) jeep->TookDamage.UnsubscribeAll(this);
    }
}

}  // namespace karvex::liveevents::christmas
