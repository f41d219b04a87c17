#include "game/liveevents/seasonal/christmas/match/hub.h"

namespace karvex::liveevents::christmas {

void ChristmasLiveEventHub::OnStart(ChristmasLiveEventLevelController& level) {
    level.EnemySpawned.Subscribe(this, &ChristmasLiveEventHub::OnEnemySpawned);
    EnemySpawn& gangs = level.GetEnemySpawn();
    gangs.GangWillSpawn().Subscribe(this, &ChristmasLiveEventHub::TriggerGangWillSpawn);
    gangs.HordeSpawned().Subscribe(this, &ChristmasLiveEventHub::TriggerGangSpawned);
}

void ChristmasLiveEventHub::OnEnemySpawned(Enemy& enemy) {
    // A pooled enemy comes back many times: one relay for each of its lives.
    enemy.TookDamage.UnsubscribeAll(this);
    enemy.TookDamage.Subscribe(this, &ChristmasLiveEventHub::TriggerEnemyTookDamage);
    TriggerEnemyCreated(enemy);
}

// The pooled enemies' damage relays stay on them, as in the Halloween hub: each spawn replaces a reused enemy's, and
// they go with the hub. The jeeps are placed once, outside the pools, and are taken off here: nothing destroys them
// before their level.
void ChristmasLiveEventHub::OnDispose(ChristmasLiveEventLevelController& level) {
    level.EnemySpawned.UnsubscribeAll(this);
    level.GetEnemySpawn().GangWillSpawn().UnsubscribeAll(this);
    level.GetEnemySpawn().HordeSpawned().UnsubscribeAll(this);
    for (const Ref<Enemy>& jeep : level.Jeeps()) {
        jeep->TookDamage.UnsubscribeAll(this);
    }
}

}  // namespace karvex::liveevents::christmas
