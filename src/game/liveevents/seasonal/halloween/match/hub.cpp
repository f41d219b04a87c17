#include "game/liveevents/seasonal/halloween/match/hub.h"

#include "game/liveevents/seasonal/halloween/match/spawning.h"

namespace karvex::liveevents::halloween {

void HalloweenLiveEventHub::OnStart(HalloweenLiveEventLevelController& level) {
    level.ZombieSpawned.Subscribe(this, &HalloweenLiveEventHub::OnZombieSpawned);
    HordeSpawn& hordes = level.GetZombieSpawn().GetHordeSpawn();
    hordes.HordeWillSpawn.Subscribe(this, &HalloweenLiveEventHub::TriggerHordeWillSpawn);
    hordes.HordeSpawned.Subscribe(this, &HalloweenLiveEventHub::TriggerHordeSpawned);
}

void HalloweenLiveEventHub::OnZombieSpawned(Zombie& zombie) {
    // A pooled zombie comes back many times: one relay for each of its lives.
    zombie.TookDamage.UnsubscribeAll(this);
    zombie.TookDamage.Subscribe(this, &HalloweenLiveEventHub::TriggerZombieTookDamage);
    TriggerZombieCreated(zombie);
}

// The zombies' own damage relays stay on them: a pooled zombie's is replaced at its next spawn, and every relay of
// the hub's is dropped when the hub itself goes. No presenter listens to the damage event.
void HalloweenLiveEventHub::OnDispose(HalloweenLiveEventLevelController& level) {
    level.ZombieSpawned.UnsubscribeAll(this);
    level.GetZombieSpawn().GetHordeSpawn().HordeWillSpawn.UnsubscribeAll(this);
    level.GetZombieSpawn().GetHordeSpawn().HordeSpawned.UnsubscribeAll(this);
}

}  // namespace karvex::liveevents::halloween
