#pragma once

#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/finish.h"
#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"
#include "game/liveevents/seasonal/match_hub.h"

namespace karvex::liveevents::halloween {

using seasonal::MatchStatusHub;

/// The Halloween match as its screens hear it: the shared relays, with the zombies and the hordes.
class HalloweenLiveEventHub
    : public seasonal::SeasonalLiveEventHub<HalloweenLiveEventLevelController, HalloweenLiveEventMatchFinish,
                                            MatchResultData, &HalloweenLiveEventLevelController::HalloweenInstance> {
public:
    Signal<Zombie&> ZombieCreated;
    Signal<Zombie&, const Zombie::TookDamageInfo&> ZombieTookDamage;
    Signal<const HordeSpawnConfig&> HordeWillSpawn;
    Signal<const HordeSpawnConfig&> HordeSpawned;

    /// A hub whose screen goes without being dismissed (the menus torn down with the level) takes its relays off the
    /// match as `Dispose` does, so that no match event reaches a hub that is gone.
    ~HalloweenLiveEventHub() override { Dispose(); }

private:
    void OnStart(HalloweenLiveEventLevelController& level) override;
    void OnDispose(HalloweenLiveEventLevelController& level) override;
    void OnZombieSpawned(Zombie& zombie);
    void TriggerZombieCreated(Zombie& zombie) { ZombieCreated(zombie); }
    void TriggerZombieTookDamage(Zombie& zombie, const Zombie::TookDamageInfo& info) { ZombieTookDamage(zombie, info); }
    void TriggerHordeWillSpawn(const HordeSpawnConfig& config) { HordeWillSpawn(config); }
    void TriggerHordeSpawned(const HordeSpawnConfig& config) { HordeSpawned(config); }
};

}  // namespace karvex::liveevents::halloween
