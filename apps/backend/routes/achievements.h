#pragma once

#include <cstdint>
#include <string>

#include "backend/world.h"

namespace karvex::backend {

/// Adds to the count that the stand-in keeps towards one of the player's achievements (its number, as on the wire),
/// as the feature whose play the achievement counts is played.
void CountTowardsAchievement(Player& player, int type, std::int64_t by = 1);

/// Adds to one of the career metrics that the stand-in keeps for the player under its name on the wire
/// ("getMetrics" answers it).
void AddToMetric(Player& player, const std::string& name, std::int64_t by);

}  // namespace karvex::backend
