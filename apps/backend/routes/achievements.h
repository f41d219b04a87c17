#pragma once

#include <cstdint>

#include "backend/world.h"

namespace karvex::backend {

/// Adds to the count that the stand-in keeps towards one of the player's achievements (its number, as on the wire),
/// as the feature whose play the achievement counts is played.
void CountTowardsAchievement(Player& player, int type, std::int64_t by = 1);

}  // namespace karvex::backend
