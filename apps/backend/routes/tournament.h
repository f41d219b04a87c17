#pragma once

#include <optional>

#include "backend/routes.h"
#include "base/date_time.h"

namespace karvex::backend {

/// The prize of the latest ended tournament period in which the player scored, handed out once; afterwards none. With
/// `isSquads`, the prize of the player's squad in that period instead.
JsonValue RetrieveTournamentPrize(const Call& call, bool isSquads = false);
/// The tournament's period under way and when it ends; none while the tournament is off.
struct TournamentWeek {
    int period = 0;
    DateTime end;
};
std::optional<TournamentWeek> CurrentTournamentWeek(const World& world);
/// The prize band that a rank of the tournament's ranking falls in: the game's index into its prize table.
int TournamentBandOfRank(World& world, int rank);
/// The same for a squad's rank among the squads, into the squads' prize table.
int TournamentSquadBandOfRank(World& world, int rank);

}  // namespace karvex::backend
