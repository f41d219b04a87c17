#pragma once

#include <string>

#include "backend/routes.h"

namespace karvex::backend {

/// Grants the live-events reward of that claim id once, and answers its receipt; null when the id names no reward of
/// a live event. Refuses a reward that has been claimed, or that the player has not reached.
JsonValue ApplyLiveEventClaim(World& world, Player& player, const std::string& claimableId);

}  // namespace karvex::backend
