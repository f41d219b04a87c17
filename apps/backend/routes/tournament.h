#pragma once

#include "backend/routes.h"

namespace karvex::backend {

/// The prize of the latest ended tournament period in which the player scored, handed out once; afterwards none. With
/// `isSquads`, the prize of the player's squad in that period instead.
JsonValue RetrieveTournamentPrize(const Call& call, bool isSquads = false);
/// The prize band that a rank of the tournament's ranking falls in: the game's index into its prize table.
int TournamentBandOfRank(World& world, int rank);
/// The same for a squad's rank among the squads, into the squads' prize table.
int TournamentSquadBandOfRank(World& world, int rank);

}  // namespace karvex::backend
