#pragma once

#include <string>

#include "base/signal.h"
#include "base/tracked.h"
#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/christmas/match/enemy.h"
#include "game/liveevents/seasonal/christmas/match/finish.h"
#include "game/liveevents/seasonal/christmas/match/timer.h"

namespace karvex::liveevents::christmas {

/// What the screens over a Christmas match hear of it, without holding its parts: started, it relays the current
/// match's events as its own (the enemies, the jeeps and the gangs in place of the Halloween zombies and hordes), and
/// one call removes every relay.
class ChristmasLiveEventHub : public Tracked {
public:
    Signal<PlayerStatus&> PlayerStatusConfigured;
    Signal<PlayerStatus&, const PlayerStatus::HealthChangedInfo&> PlayerStatusHealthChanged;
    Signal<Enemy&> EnemyCreated;
    Signal<Enemy&, const Enemy::TookDamageInfo&> EnemyTookDamage;
    Signal<const EnemySpawnConfig&> GangWillSpawn;
    Signal<const EnemySpawnConfig&> GangSpawned;
    Signal<const ChristmasLiveEventMatchTimer::TimeUpdatedInfo&> TimerUpdated;
    Signal<> TimerFinished;
    Signal<const ChristmasLiveEventMatchFinish::MatchFinishedInfo&> MatchFinished;
    Signal<const MatchResultData&> MatchResultReported;
    Signal<const MatchResultData&> MatchResultReceived;
    Signal<const std::string&> MatchResultReceivedError;

    /// A hub whose screen goes without being dismissed (the menus torn down with the level) takes its relays off the
    /// match as `Dispose` does, so that no match event reaches a hub that is gone.
    ~ChristmasLiveEventHub() override { Dispose(); }

    /// Only while a match of the mode exists; twice would relay every event twice.
    void Start();
    /// Nothing once the match is gone. Disposing twice, or a hub never started, takes off nothing.
    void Dispose();

    // One relay per source event: it raises the hub's event of the same name.
    void TriggerPlayerStatusConfigured(PlayerStatus& status) { PlayerStatusConfigured(status); }
    void TriggerPlayerStatusHealthChanged(PlayerStatus& status, const PlayerStatus::HealthChangedInfo& info) {
        PlayerStatusHealthChanged(status, info);
    }
    void TriggerEnemyCreated(Enemy& enemy) { EnemyCreated(enemy); }
    void TriggerEnemyTookDamage(Enemy& enemy, const Enemy::TookDamageInfo& info) { EnemyTookDamage(enemy, info); }
    void TriggerGangWillSpawn(const EnemySpawnConfig& config) { GangWillSpawn(config); }
    void TriggerGangSpawned(const EnemySpawnConfig& config) { GangSpawned(config); }
    void TriggerTimerUpdated(const ChristmasLiveEventMatchTimer::TimeUpdatedInfo& info) { TimerUpdated(info); }
    void TriggerTimerFinished() { TimerFinished(); }
    void TriggerMatchFinished(const ChristmasLiveEventMatchFinish::MatchFinishedInfo& info) { MatchFinished(info); }
    void TriggerMatchResultReported(const MatchResultData& result) { MatchResultReported(result); }
    void TriggerMatchResultReceived(const MatchResultData& result) { MatchResultReceived(result); }
    void TriggerMatchResultReceivedError(const std::string& code) { MatchResultReceivedError(code); }

    void OnEnemySpawned(Enemy& enemy);
};

}  // namespace karvex::liveevents::christmas
