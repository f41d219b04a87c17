#pragma once

#include <string>

#include "backend/world.h"
#include "base/json.h"

namespace karvex::backend {

/// Keeps a receipt for the player to claim once, and gives its id. The receipt has the client's receipt form
/// ("weapons" and "gears" as {"id", "compensation"}, "gold", "gems", "tokens", "currencies", "lootBoxes").
std::string AddClaimable(Player& player, const JsonValue& receipt);

/// Grants a receipt kept by `AddClaimable` the first time, and answers it; a later claim of the same id answers an
/// empty receipt. Null for an id that `AddClaimable` did not give.
JsonValue ApplyStoredClaim(Player& player, const std::string& claimableId);

/// Whether a receipt kept by `AddClaimable` has been claimed.
bool IsStoredClaimClaimed(Player& player, const std::string& claimableId);

}  // namespace karvex::backend
