#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/player.h"

namespace karvex::backend {

struct Call;
class World;

/// The `PvpLeague` ladder step that so many trophies reach, by the stand-in's league configuration.
int ArenaLeagueOfTrophies(const Call& call, int trophies);

/// The league step of a ranked player: the asker's own is short of a promotion series he has not won; anyone else's
/// is that of his trophies.
int ArenaLeagueOfRanked(const Call& call, const std::string& userId, int trophies);

/// Moves a player's league progress by a match's result: trophies (never below 0, held at a promotion series'
/// threshold until the series is won), the series under way, the all-time high, the matches ended and the lifetime
/// metrics that the hub's "getMetadata" answers.
/// When the player's match under way ends, which "startInteraction" answers.
void RecordArenaMatchEnd(Player& player, std::int64_t endUnixSeconds);

/// Who else played the player's last match, whom he may report.
void RecordArenaPlayers(Player& player, const std::string& matchId, const std::vector<std::string>& publicIds);

/// Moves the player's trophies by a match's result as the league allows (never below nothing, held during a promotion
/// series), and answers how far they moved.
int RecordArenaResult(World& world, Player& player, int trophiesDelta, bool won, int kills, int deaths);

/// Adds a match's shots and headshots to the player's lifetime arena metrics and keeps his best kill streak.
void RecordArenaShots(Player& player, int shots, int headshots, int bestKillStreak);

/// The player's lifetime arena metrics under the names that "getMetrics" answers: matches, wins, kills, shots,
/// headshots, headshots that killed, best kill streak and the highest league step reached.
JsonValue ArenaMetricsOf(World& world, Player& player);

/// The player's trophies are his arena score, and so his share of his squad's: the rankings take them as they are now.
/// Without a trophy the player has no place.
void KeepArenaScore(World& world, Player& player);

/// The weekly competition's prize of the player ("arena") or of his squad ("clan-arena"): the tier of the place held
/// when a week has closed since the last question, handed out once; none on a first question, which begins the
/// player's weeks.
JsonValue RetrieveArenaWeeklyPrize(const Call& call, bool clans);

}  // namespace karvex::backend
