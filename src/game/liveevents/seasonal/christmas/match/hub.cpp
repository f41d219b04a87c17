#include "game/liveevents/seasonal/christmas/match/hub.h"

#include "game/liveevents/seasonal/christmas/match/level_controller.h"
#include "game/liveevents/seasonal/christmas/match/spawning.h"
#include "game/liveevents/seasonal/match_hub.h"

namespace karvex::liveevents::christmas {

void ChristmasLiveEventHub::Start() {
    const Ref<ChristmasLiveEventLevelController> level = ChristmasLiveEventLevelController::ChristmasInstance();
    // A screen presented after its match's scene has gone (a late dismissal order) has nothing to hear.
    if (!level) return;
    seasonal::RelayPlayerStatus(*this, *level);
    level->EnemySpawned.Subscribe(this, &ChristmasLiveEventHub::OnEnemySpawned);
    EnemySpawn& gangs = level->GetEnemySpawn();
    gangs.GangWillSpawn().Subscribe(this, &ChristmasLiveEventHub::TriggerGangWillSpawn);
    gangs.HordeSpawned().Subscribe(this, &ChristmasLiveEventHub::TriggerGangSpawned);
    seasonal::RelayTimerAndFinish(*this, *level);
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
void ChristmasLiveEventHub::Dispose() {
    const Ref<ChristmasLiveEventLevelController> level = ChristmasLiveEventLevelController::ChristmasInstance();
    if (!level) return;
    // In the order in which Start made them, then the jeeps'.
    seasonal::DropPlayerStatusRelays(*this, *level);
    level->EnemySpawned.UnsubscribeAll(this);
    level->GetEnemySpawn().GangWillSpawn().UnsubscribeAll(this);
    level->GetEnemySpawn().HordeSpawned().UnsubscribeAll(this);
    seasonal::DropTimerAndFinishRelays(*this, *level);
    for (const Ref<Enemy>& jeep : level->Jeeps()) {
        jeep->TookDamage.UnsubscribeAll(this);
    }
}

}  // namespace karvex::liveevents::christmas
