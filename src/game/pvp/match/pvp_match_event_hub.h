#pragma once

#include "base/signal.h"
#include "base/tracked.h"

namespace karvex::pvp {

class IArenaPlayer;

/// One shot of the local player as the match server judged it; a miss is neither.
struct ArenaPlayerShotInfo {
    bool IsHeadShot = false;
    /// The shot's damage reached what was left of the target's health.
    bool IsKillShot = false;
};

/// What the features shown over a PvP match hear of it. The arena level owns one for each match.
class PvpMatchEventHub : public Tracked {
public:
    struct PlayerRespawnInfo {
        const IArenaPlayer* RespawnedPlayer = nullptr;
        /// The local player, who shoots in the arena.
        const IArenaPlayer* ArenaCharacterShooter = nullptr;
    };

    /// Every shot of the local player that the match server answered, misses included.
    Signal<const ArenaPlayerShotInfo&> LocalPlayerShot;
    /// The local player came back after a death.
    Signal<const PlayerRespawnInfo&> LocalPlayerRespawn;
    /// The match's result has come.
    Signal<> MatchEnded;
};

}  // namespace karvex::pvp
