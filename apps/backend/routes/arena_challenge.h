#pragma once

#include "backend/world.h"

namespace karvex::backend {

/// A PvP match's end moves the player's arena challenge run, when one waits for its next round: a win advances with
/// the first tier's prize, a draw with the second's, a loss fails the round.
void RecordArenaChallengeRound(World& world, Player& player, bool won, bool draw);

}  // namespace karvex::backend
