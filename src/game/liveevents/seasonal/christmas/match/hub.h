#pragma once

#include <string>

#include "base/signal.h"
#include "game/liveevents/seasonal/christmas/match/enemy.h"
#include "game/liveevents/seasonal/christmas/match/finish.h"
#include "game/liveevents/seasonal/halloween/match/hub.h"

namespace karvex::liveevents::christmas {

/// What the screens over a match hear of it, without holding its parts: started, it relays the current match's
/// events as its own, and one call removes every relay.
class ChristmasLiveEventHub : public halloween::MatchStatusHub {
public:
    Signal<Enemy&> EnemyCreated;
    Signal<Enemy&, const Enemy::TookDamageInfo&> EnemyTookDamage;
    Signal<const EnemySpawnConfig&> GangWillSpawn;
    Signal<const EnemySpawnConfig&> GangSpawned;
    Signal<const ChristmasLiveEventMatchFinish::MatchFinishedInfo&> MatchFinished;
    Signal<const MatchResultData&> MatchResultReported;
    Signal<const MatchResultData&> MatchResultReceived;
    Signal<const std::string&> MatchResultReceivedError;

    ~ChristmasLiveEventHub() override { Dispose(); }

    /// Only while a Christmas match exists; twice would relay every event twice.
    void Start();
    /// Nothing once the match is gone.
    void Dispose();

private:
    void OnEnemySpawned(Enemy& enemy);

    bool _started = false;
};

}  // namespace karvex::liveevents::christmas
