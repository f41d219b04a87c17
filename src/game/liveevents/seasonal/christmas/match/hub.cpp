#include "game/liveevents/seasonal/christmas/match/hub.h"

namespace karvex::liveevents::christmas {

void ChristmasLiveEventHub::OnStart(ChristmasLiveEventLevelController& level) {
    level.EnemySpawned.Subscribe(this, &ChristmasLiveEventHub::OnEnemySpawned);
    GangSpawn& gangs = level.GetEnemySpawn().GetGangSpawn();
    gangs.GangWillSpawn.Subscribe(this, &ChristmasLiveEventHub::TriggerGangWillSpawn);
    gangs.GangSpawned.Subscribe(this, &ChristmasLiveEventHub::TriggerGangSpawned);
}

void ChristmasLiveEventHub::OnEnemySpawned(Enemy& enemy) {
    // A pooled enemy comes back many times: one relay for each of its lives.
    enemy.TookDamage.UnsubscribeAll(this);
    enemy.TookDamage.Subscribe(this, &ChristmasLiveEventHub::TriggerEnemyTookDamage);
    TriggerEnemyCreated(enemy);
}

// The pooled enemies' damage relays stay on them, as in the Halloween hub: each spawn replaces a reused enemy's, and
// they go with the hub. The jeeps are placed once, outside the pools, and are taken off here.
void ChristmasLiveEventHub::OnDispose(ChristmasLiveEventLevelController& level) {
    level.EnemySpawned.UnsubscribeAll(this);
    level.GetEnemySpawn().GetGangSpawn().GangWillSpawn.UnsubscribeAll(this);
    level.GetEnemySpawn().GetGangSpawn().GangSpawned.UnsubscribeAll(this);
    for (const Ref<Enemy>& jeep : level.Jeeps()) {
        if (jeep) jeep->TookDamage.UnsubscribeAll(this);
    }
}

}  // namespace karvex::liveevents::christmas
