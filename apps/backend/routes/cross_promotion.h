#pragma once

#include <string>

#include "backend/world.h"

namespace karvex::backend {

/// The partner app's report that the player has played a promoted app after following its card: its reward is kept
/// for the player's game to collect at its next sync. Answers the reward's claim id. Throws `ArgumentError` for an app
/// that is not promoted, or that the player never followed; a second report changes nothing.
std::string ReportCrossPromotionPlayed(World& world, Player& player, const std::string& appId);

}  // namespace karvex::backend
