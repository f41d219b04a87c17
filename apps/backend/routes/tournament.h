#pragma once

#include "backend/routes.h"

namespace karvex::backend {

/// The prize of the latest ended tournament period in which the player scored, handed out once; afterwards none.
JsonValue RetrieveTournamentPrize(const Call& call);
/// The prize band that a rank of the tournament's ranking falls in: the game's index into its prize table.
int TournamentBandOfRank(World& world, int rank);

}  // namespace karvex::backend
