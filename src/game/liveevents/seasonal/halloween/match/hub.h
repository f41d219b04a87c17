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

/// The player's health and the match timer, as every seasonal match's hub relays them to its HUD.
class MatchStatusHub : public Tracked {
public:
    Signal<PlayerStatus&> PlayerStatusConfigured;
    Signal<PlayerStatus&, const PlayerStatus::HealthChangedInfo&> PlayerStatusHealthChanged;
    Signal<const HalloweenLiveEventMatchTimer::TimeUpdatedInfo&> TimerUpdated;
    Signal<> TimerFinished;
};

/// What the screens over a match hear of it, without holding its parts: started, it relays the current match's
/// events as its own, and one call removes every relay.
class HalloweenLiveEventHub : public MatchStatusHub {
public:
    Signal<Zombie&> ZombieCreated;
    Signal<Zombie&, const Zombie::TookDamageInfo&> ZombieTookDamage;
    Signal<const HordeSpawnConfig&> HordeWillSpawn;
    Signal<const HordeSpawnConfig&> HordeSpawned;
    Signal<const HalloweenLiveEventMatchFinish::MatchFinishedInfo&> MatchFinished;
    Signal<const MatchResultData&> MatchResultReported;
    Signal<const MatchResultData&> MatchResultReceived;
    Signal<const std::string&> MatchResultReceivedError;

    ~HalloweenLiveEventHub() override { Dispose(); }

    /// Only while a Halloween match exists; twice would relay every event twice.
    void Start();
    /// Nothing once the match is gone.
    void Dispose();

private:
    void OnZombieSpawned(Zombie& zombie);

    bool _started = false;
};

}  // namespace karvex::liveevents::halloween
