#pragma once

#include <string>

#include "backend/world.h"
#include "base/json.h"

namespace karvex::backend {

/// What the support desk grants a player: kept for the game to sync, then granted once. The receipt has the client's
/// receipt form ("gold", "gems", "tokens", "weapons", "gears", "currencies"); answers its claim id.
std::string GrantCompensation(Player& player, const JsonValue& receipt);

}  // namespace karvex::backend
