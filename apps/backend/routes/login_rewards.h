#pragma once

#include <string>

#include "backend/world.h"
#include "base/json.h"

namespace karvex::backend {

/// Grants a collectable day of a login-reward track once and answers its receipt; null for an id that names no day.
JsonValue ApplyLoginRewardClaim(World& world, Player& player, const std::string& claimableId);

}  // namespace karvex::backend
