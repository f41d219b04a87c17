#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"

namespace karvex {
class Fields;
}

namespace karvex::leaderboards {

// The power and the legendary-trophies leaderboards have the same scopes, rows and wire format, and the same
// orchestration over their three scopes. They share one scope type, one row and one leaderboard record here, and
// one orchestrator base (scope_fetchers.h), rather than twin copies that could drift apart; each leaderboard keeps
// its own kinds, handler, error codes and fetcher.

/// Whom a leaderboard ranks: every player, the players of the local player's region, or the local player's clan.
KARVEX_ENUM(LeaderboardScope, Global, Local, Squad);

/// One row of a power or legendary-trophies leaderboard. The JSON members are the field names.
struct LeaderboardEntry {
    std::string publicId;
    std::string name;
    /// Empty without a clan.
    std::string clanId;
    std::string clanName;
    std::string clanEmblem;
    std::string countryCode;
    std::int64_t score = 0;
    /// A `PvpLeague` ladder number: league and division.
    std::int32_t currentLeague = 0;
    /// Counted from 1 in this scope.
    std::int32_t position = 0;

    void Describe(Fields& fields);
};

/// One leaderboard: its rows in the server's order, and the local player's own entry.
struct LeaderboardPlayers {
    std::vector<LeaderboardEntry> players;
    std::optional<LeaderboardEntry> player;

    void Describe(Fields& fields);
};

/// An enum value as the wire spells it: its name with the first letter in lower case.
std::string EnumToKey(std::string_view name);

}  // namespace karvex::leaderboards
