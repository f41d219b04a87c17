#pragma once

#include <string>

#include "base/signal.h"
#include "base/tracked.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/finish.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"

namespace karvex::liveevents::halloween {

/// What the screens over a Halloween match hear of it, without holding its parts: started, it relays the current
/// match's events as its own, and one call removes every relay.
class HalloweenLiveEventHub : public Tracked {
public:
    Signal<PlayerStatus&> PlayerStatusConfigured;
    Signal<PlayerStatus&, const PlayerStatus::HealthChangedInfo&> PlayerStatusHealthChanged;
    Signal<Zombie&> ZombieCreated;
    Signal<Zombie&, const Zombie::TookDamageInfo&> ZombieTookDamage;
    Signal<const HordeSpawnConfig&> HordeWillSpawn;
    Signal<const HordeSpawnConfig&> HordeSpawned;
    Signal<const HalloweenLiveEventMatchTimer::TimeUpdatedInfo&> TimerUpdated;
    Signal<> TimerFinished;
    Signal<const HalloweenLiveEventMatchFinish::MatchFinishedInfo&> MatchFinished;
    Signal<const MatchResultData&> MatchResultReported;
    Signal<const MatchResultData&> MatchResultReceived;
    Signal<const std::string&> MatchResultReceivedError;

    /// A hub whose screen goes without being dismissed (the menus torn down with the level) takes its relays off the
    /// match as `Dispose` does, so that no match event reaches a hub that is gone.
    ~HalloweenLiveEventHub() override { Dispose(); }

    /// Only while a match of the mode exists; twice would relay every event twice.
    void Start();
    /// Nothing once the match is gone. Disposing twice, or a hub never started, takes off nothing.
    void Dispose();

    // One relay per source event: it raises the hub's event of the same name.
    void TriggerPlayerStatusConfigured(PlayerStatus& status) { PlayerStatusConfigured(status); }
    void TriggerPlayerStatusHealthChanged(PlayerStatus& status, const PlayerStatus::HealthChangedInfo& info) {
        PlayerStatusHealthChanged(status, info);
    }
    void TriggerZombieCreated(Zombie& zombie) { ZombieCreated(zombie); }
    void TriggerZombieTookDamage(Zombie& zombie, const Zombie::TookDamageInfo& info) { ZombieTookDamage(zombie, info); }
    void TriggerHordeWillSpawn(const HordeSpawnConfig& config) { HordeWillSpawn(config); }
    void TriggerHordeSpawned(const HordeSpawnConfig& config) { HordeSpawned(config); }
    void TriggerTimerUpdated(const HalloweenLiveEventMatchTimer::TimeUpdatedInfo& info) { TimerUpdated(info); }
    void TriggerTimerFinished() { TimerFinished(); }
    void TriggerMatchFinished(const HalloweenLiveEventMatchFinish::MatchFinishedInfo& info) { MatchFinished(info); }
    void TriggerMatchResultReported(const MatchResultData& result) { MatchResultReported(result); }
    void TriggerMatchResultReceived(const MatchResultData& result) { MatchResultReceived(result); }
    void TriggerMatchResultReceivedError(const std::string& code) { MatchResultReceivedError(code); }

    void OnZombieSpawned(Zombie& zombie);
};

}  // namespace karvex::liveevents::halloween
