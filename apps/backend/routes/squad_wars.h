#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/routes.h"

namespace karvex::backend {

/// The members of the player's squad who scored, with their places and war points, and those who did not; none
/// without a squad.
std::optional<JsonValue> SquadContribution(World& world, const std::string& userId);

/// The war points of the player's squad: its members' together; 0 without a squad.
std::int64_t SquadWarPoints(World& world, const std::string& userId);

}  // namespace karvex::backend
