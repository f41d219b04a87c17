#include "game/liveevents/seasonal/halloween/match/hub.h"

#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/seasonal/halloween/match/spawning.h"

namespace karvex::liveevents::halloween {

void HalloweenLiveEventHub::Start() {
    const Ref<HalloweenLiveEventLevelController> level = HalloweenLiveEventLevelController::HalloweenInstance();
    if (!level) return;
    _started = true;
    PlayerStatus& status = level->GetPlayerStatus();
    status.Configured.Subscribe(this, [this](PlayerStatus& configured) { PlayerStatusConfigured(configured); });
    status.HealthChanged.Subscribe(this, [this](PlayerStatus& changed, const PlayerStatus::HealthChangedInfo& info) {
        PlayerStatusHealthChanged(changed, info);
    });
    level->ZombieSpawned.Subscribe(this, &HalloweenLiveEventHub::OnZombieSpawned);
    HordeSpawn& hordes = level->GetZombieSpawn().GetHordeSpawn();
    hordes.HordeWillSpawn.Subscribe(this, [this](const HordeSpawnConfig& config) { HordeWillSpawn(config); });
    hordes.HordeSpawned.Subscribe(this, [this](const HordeSpawnConfig& config) { HordeSpawned(config); });
    HalloweenLiveEventMatchTimer& timer = level->MatchTimer();
    timer.TimerUpdated.Subscribe(
        this, [this](const HalloweenLiveEventMatchTimer::TimeUpdatedInfo& info) { TimerUpdated(info); });
    timer.TimerFinished.Subscribe(this, [this] { TimerFinished(); });
    HalloweenLiveEventMatchFinish& finish = level->MatchFinish();
    finish.MatchFinished.Subscribe(
        this, [this](const HalloweenLiveEventMatchFinish::MatchFinishedInfo& info) { MatchFinished(info); });
    finish.MatchResultReported.Subscribe(this, [this](const MatchResultData& result) { MatchResultReported(result); });
    finish.MatchResultReceived.Subscribe(this, [this](const MatchResultData& result) { MatchResultReceived(result); });
    finish.MatchResultReceivedError.Subscribe(this,
                                              [this](const std::string& code) { MatchResultReceivedError(code); });
}

void HalloweenLiveEventHub::OnZombieSpawned(Zombie& zombie) {
    // A pooled zombie comes back many times: one relay for each of its lives.
    zombie.TookDamage.UnsubscribeAll(this);
    zombie.TookDamage.Subscribe(
        this, [this](Zombie& hurt, const Zombie::TookDamageInfo& info) { ZombieTookDamage(hurt, info); });
    ZombieCreated(zombie);
}

void HalloweenLiveEventHub::Dispose() {
    if (!std::exchange(_started, false)) return;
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
