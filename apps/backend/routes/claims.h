#pragma once

#include <string>

#include "backend/world.h"
#include "base/json.h"

namespace karvex::backend {

/// Keeps a receipt for the player to claim once, and gives its id. The receipt has the client's receipt form
/// ("weapons" and "gears" as {"id", "compensation"}, "gold", "gems", "tokens", "currencies", "lootBoxes").
std::string AddClaimable(Player& player, const JsonValue& receipt);

}  // namespace karvex::backend
