#pragma once

#include <string>
#include <vector>

#include "backend/player.h"

namespace karvex::backend {

struct Call;

/// The `PvpLeague` ladder step that so many trophies reach, by the stand-in's league configuration.
int ArenaLeagueOfTrophies(const Call& call, int trophies);

/// Moves a player's league progress by a match's result: trophies (never below 0), the all-time high, the matches
/// ended and the lifetime metrics that the hub's "getMetadata" answers.
/// Who else played the player's last match, whom he may report.
void RecordArenaPlayers(Player& player, const std::string& matchId, const std::vector<std::string>& publicIds);

void RecordArenaResult(Player& player, int trophiesDelta, bool won, int kills, int deaths);

}  // namespace karvex::backend
