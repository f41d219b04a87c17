#pragma once

#include <cstdint>

#include "backend/match/arena_match.h"
#include "backend/player.h"

namespace karvex::backend {

struct Call;

/// Adds to the player's first running head-hunters event the points of his shots in an arena match: each headshot
/// pays his league's points, a headshot that kills its kill bonus too, both times the streak's multiplier; the
/// event's weapon and gear bonuses come on top. Answers the points added (0 without such an event). Called as the
/// match ends, before its result moves his league.
std::int64_t ScoreHeadHuntersMatch(const Call& call, Player& player, const ArenaFighter& fighter);

}  // namespace karvex::backend
