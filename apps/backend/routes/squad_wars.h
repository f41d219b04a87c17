#pragma once

#include <cstdint>
#include <string>

#include "backend/routes.h"

namespace karvex::backend {

/// The war points of the player's squad: its members' together; 0 without a squad.
std::int64_t SquadWarPoints(World& world, const std::string& userId);

}  // namespace karvex::backend
