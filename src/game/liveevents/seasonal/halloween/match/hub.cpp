#include "game/liveevents/seasonal/halloween/match/hub.h"

#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"
#include "game/liveevents/seasonal/match_hub.h"

namespace karvex::liveevents::halloween {

void HalloweenLiveEventHub::Start() {
    const Ref<HalloweenLiveEventLevelController> level = HalloweenLiveEventLevelController::HalloweenInstance();
    // A screen presented after its match's scene has gone (a late dismissal order) has nothing to hear.
    if (!level) return;
    seasonal::RelayPlayerStatus(*this, *level);
    level->ZombieSpawned.Subscribe(this, &HalloweenLiveEventHub::OnZombieSpawned);
    HordeSpawn& hordes = level->GetZombieSpawn().GetHordeSpawn();
    hordes.HordeWillSpawn.Subscribe(this, &HalloweenLiveEventHub::TriggerHordeWillSpawn);
    hordes.HordeSpawned.Subscribe(this, &HalloweenLiveEventHub::TriggerHordeSpawned);
    seasonal::RelayTimerAndFinish(*this, *level);
}

void HalloweenLiveEventHub::OnZombieSpawned(Zombie& zombie) {
    // A pooled zombie comes back many times: one relay for each of its lives.
    zombie.TookDamage.UnsubscribeAll(this);
    zombie.TookDamage.Subscribe(this, &HalloweenLiveEventHub::TriggerZombieTookDamage);
    TriggerZombieCreated(zombie);
}

// The zombies' own damage relays stay on them: a pooled zombie's is replaced at its next spawn, and every relay of
// the hub's is dropped when the hub itself goes. No presenter listens to the damage event.
void HalloweenLiveEventHub::Dispose() {
    const Ref<HalloweenLiveEventLevelController> level = HalloweenLiveEventLevelController::HalloweenInstance();
    if (!level) return;
    // In the order in which Start made them.
    seasonal::DropPlayerStatusRelays(*this, *level);
    level->ZombieSpawned.UnsubscribeAll(this);
    level->GetZombieSpawn().GetHordeSpawn().HordeWillSpawn.UnsubscribeAll(this);
    level->GetZombieSpawn().GetHordeSpawn().HordeSpawned.UnsubscribeAll(this);
    seasonal::DropTimerAndFinishRelays(*this, *level);
}

}  // namespace karvex::liveevents::halloween
