#pragma once

#include <memory>
#include <optional>

#include "base/ref.h"
#include "game/pvp/matchmaking/matchmaking_records.h"

namespace karvex::pvp {

class ArenaMatchHandler;
class ArenaMatchmaker;
class MatchmakingHandler;

/// Makes what a PvP match talks through: the matchmaker of each search, over the run's one matchmaking handler, and
/// the match handler of each match, over a new socket to the match server that the match-found push names.
class ArenaFactory : public Tracked {
public:
    /// Match sockets wait 0, 2, 4, 8... seconds between attempts.
    static constexpr float SocketBackoffBase = 2;
    static constexpr float SocketBackoffMultiplier = 1;

    ArenaFactory();
    ~ArenaFactory() override;

    /// Before the metagame is configured there is none, and no matchmaker can be made.
    void SetPlayerMatchmakingHandler(std::unique_ptr<MatchmakingHandler> handler);

    /// A new matchmaker, updated every frame in place of the previous one.
    std::shared_ptr<ArenaMatchmaker> NewMatchmaker();
    /// Disposes the previous match's handler first. Throws ArgumentError for a push without a text "host".
    ArenaMatchHandler& NewMatchHandler(const MatchFoundPush& push, const std::string& playerId,
                                       const std::string& playerPublicId);
    /// The match being set up or played; null between matches.
    ArenaMatchHandler* CurrentMatchHandler() const { return _matchHandler.get(); }
    const std::optional<MatchFoundPush>& CurrentMatchFound() const { return _matchFound; }
    /// Ends the match's connection, as the menus do when they load again.
    void DisposeMatch();

private:
    std::unique_ptr<MatchmakingHandler> _matchmaking;
    std::shared_ptr<ArenaMatchmaker> _matchmaker;
    std::unique_ptr<ArenaMatchHandler> _matchHandler;
    std::optional<MatchFoundPush> _matchFound;
};

}  // namespace karvex::pvp
