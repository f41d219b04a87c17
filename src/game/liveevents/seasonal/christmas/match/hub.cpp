#include "game/liveevents/seasonal/christmas/match/hub.h"

#include "game/liveevents/seasonal/christmas/match/level_controller.h"

namespace karvex::liveevents::christmas {

void ChristmasLiveEventHub::Start() {
    const Ref<ChristmasLiveEventLevelController> level = ChristmasLiveEventLevelController::ChristmasInstance();
    if (!level) return;
    _started = true;
    PlayerStatus& status = level->GetPlayerStatus();
    status.Configured.Subscribe(this, [this](PlayerStatus& configured) { PlayerStatusConfigured(configured); });
    status.HealthChanged.Subscribe(this, [this](PlayerStatus& changed, const PlayerStatus::HealthChangedInfo& info) {
        PlayerStatusHealthChanged(changed, info);
    });
    level->EnemySpawned.Subscribe(this, &ChristmasLiveEventHub::OnEnemySpawned);
    GangSpawn& gangs = level->GetEnemySpawn().GetGangSpawn();
    gangs.GangWillSpawn.Subscribe(this, [this](const EnemySpawnConfig& config) { GangWillSpawn(config); });
    gangs.GangSpawned.Subscribe(this, [this](const EnemySpawnConfig& config) { GangSpawned(config); });
    ChristmasLiveEventMatchTimer& timer = level->MatchTimer();
    timer.TimerUpdated.Subscribe(
        this, [this](const ChristmasLiveEventMatchTimer::TimeUpdatedInfo& info) { TimerUpdated(info); });
    timer.TimerFinished.Subscribe(this, [this] { TimerFinished(); });
    ChristmasLiveEventMatchFinish& finish = level->MatchFinish();
    finish.MatchFinished.Subscribe(
        this, [this](const ChristmasLiveEventMatchFinish::MatchFinishedInfo& info) { MatchFinished(info); });
    finish.MatchResultReported.Subscribe(this, [this](const MatchResultData& result) { MatchResultReported(result); });
    finish.MatchResultReceived.Subscribe(this, [this](const MatchResultData& result) { MatchResultReceived(result); });
    finish.MatchResultReceivedError.Subscribe(this,
                                              [this](const std::string& code) { MatchResultReceivedError(code); });
}

void ChristmasLiveEventHub::OnEnemySpawned(Enemy& enemy) {
    // A pooled enemy comes back many times: one relay for each of its lives.
    enemy.TookDamage.UnsubscribeAll(this);
    enemy.TookDamage.Subscribe(this,
                               [this](Enemy& hurt, const Enemy::TookDamageInfo& info) { EnemyTookDamage(hurt, info); });
    EnemyCreated(enemy);
}

void ChristmasLiveEventHub::Dispose() {
    if (!std::exchange(_started, false)) return;
    const Ref<ChristmasLiveEventLevelController> level = ChristmasLiveEventLevelController::ChristmasInstance();
    if (!level) return;
    level->GetPlayerStatus().Configured.UnsubscribeAll(this);
    level->GetPlayerStatus().HealthChanged.UnsubscribeAll(this);
    level->EnemySpawned.UnsubscribeAll(this);
    level->GetEnemySpawn().GetGangSpawn().GangWillSpawn.UnsubscribeAll(this);
    level->GetEnemySpawn().GetGangSpawn().GangSpawned.UnsubscribeAll(this);
    level->MatchTimer().TimerUpdated.UnsubscribeAll(this);
    level->MatchTimer().TimerFinished.UnsubscribeAll(this);
    level->MatchFinish().MatchFinished.UnsubscribeAll(this);
    level->MatchFinish().MatchResultReported.UnsubscribeAll(this);
    level->MatchFinish().MatchResultReceived.UnsubscribeAll(this);
    level->MatchFinish().MatchResultReceivedError.UnsubscribeAll(this);
    for (const Ref<Enemy>& jeep : level->Jeeps()) {
        if (jeep) jeep->TookDamage.UnsubscribeAll(this);
    }
}

}  // namespace karvex::liveevents::christmas
