#pragma once

#include "backend/routes.h"

namespace karvex::backend {

/// The prize of the latest ended tournament period in which the player scored, handed out once; afterwards none.
JsonValue RetrieveTournamentPrize(const Call& call);

}  // namespace karvex::backend
