#include "game/liveevents/seasonal/halloween/match/hub.h"

#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"

namespace karvex::liveevents::halloween {

void HalloweenLiveEventHub::Start() {
    const Ref<HalloweenLiveEventLevelController> level = HalloweenLiveEventLevelController::HalloweenInstance();
    // A screen presented after its match's scene has gone (a late dismissal order) has nothing to hear.
    if (!level) return;
    PlayerStatus& status = level->GetPlayerStatus();
    status.Configured.Subscribe(this, &HalloweenLiveEventHub::TriggerPlayerStatusConfigured);
    status.HealthChanged.Subscribe(this, &HalloweenLiveEventHub::TriggerPlayerStatusHealthChanged);
    level->ZombieSpawned.Subscribe(this, &HalloweenLiveEventHub::OnZombieSpawned);
    HordeSpawn& hordes = level->GetZombieSpawn().GetHordeSpawn();
    hordes.HordeWillSpawn.Subscribe(this, &HalloweenLiveEventHub::TriggerHordeWillSpawn);
    hordes.HordeSpawned.Subscribe(this, &HalloweenLiveEventHub::TriggerHordeSpawned);
    HalloweenLiveEventMatchTimer& timer = level->MatchTimer();
    timer.TimerUpdated.Subscribe(this, &HalloweenLiveEventHub::TriggerTimerUpdated);
    timer.TimerFinished.Subscribe(this, &HalloweenLiveEventHub::TriggerTimerFinished);
    HalloweenLiveEventMatchFinish& finish = level->MatchFinish();
    finish.MatchFinished.Subscribe(this, &HalloweenLiveEventHub::TriggerMatchFinished);
    finish.MatchResultReported.Subscribe(this, &HalloweenLiveEventHub::TriggerMatchResultReported);
    finish.MatchResultReceived.Subscribe(this, &HalloweenLiveEventHub::TriggerMatchResultReceived);
    finish.MatchResultReceivedError.Subscribe(this, &HalloweenLiveEventHub::TriggerMatchResultReceivedError);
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
    level->GetPlayerStatus().Configured.UnsubscribeAll(this);
    level->GetPlayerStatus().HealthChanged.UnsubscribeAll(this);
    level->ZombieSpawned.UnsubscribeAll(this);
    level->GetZombieSpawn().GetHordeSpawn().HordeWillSpawn.UnsubscribeAll(this);
    level->GetZombieSpawn().GetHordeSpawn().HordeSpawned.UnsubscribeAll(this);
    level->MatchTimer().TimerUpdated.UnsubscribeAll(this);
    level->MatchTimer().TimerFinished.UnsubscribeAll(this);
    level->MatchFinish().MatchFinished.UnsubscribeAll(this);
    level->MatchFinish().MatchResultReported.UnsubscribeAll(this);
    level->MatchFinish().MatchResultReceived.UnsubscribeAll(this);
    level->MatchFinish().MatchResultReceivedError.UnsubscribeAll(this);
}

}  // namespace karvex::liveevents::halloween
