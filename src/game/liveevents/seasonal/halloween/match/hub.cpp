#include "game/liveevents/seasonal/halloween/match/hub.h"

#include "game/liveevents/seasonal/halloween/match/spawning.h"

namespace karvex::liveevents::halloween {

void HalloweenLiveEventHub::OnStart(HalloweenLiveEventLevelController& level) {
    level.ZombieSpawned.Subscribe(this, &HalloweenLiveEventHub::OnZombieSpawned);
    HordeSpawn& hordes = level.GetZombieSpawn().GetHordeSpawn();
    RelayWaves(hordes.HordeWillSpawn, hordes.HordeSpawned, HordeWillSpawn, HordeSpawned);
}

void HalloweenLiveEventHub::OnDispose(HalloweenLiveEventLevelController& level) {
    level.ZombieSpawned.UnsubscribeAll(this);
    level.GetZombieSpawn().GetHordeSpawn().HordeWillSpawn.UnsubscribeAll(this);
    level.GetZombieSpawn().GetHordeSpawn().HordeSpawned.UnsubscribeAll(this);
}

}  // namespace karvex::liveevents::halloween
