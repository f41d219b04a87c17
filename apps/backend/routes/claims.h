#pragma once

#include <string>

#include "backend/world.h"
#include "base/json.h"

namespace karvex::backend {

/// Keeps a receipt for the player to claim once, and gives its id. The receipt has the client's receipt form
/// ("weapons" and "gears" as {"id", "compensation"}, "gold", "gems", "tokens", "currencies", "lootBoxes").
std::string AddClaimable(Player& player, const JsonValue& receipt);

/// Grants a receipt kept by `AddClaimable` the first time, and answers it; a later claim of the same id answers an
/// empty receipt. Null for an id that `AddClaimable` did not give. The grant is recorded as the claim
/// "claimables:<id>".
JsonValue ApplyStoredClaim(World& world, Player& player, const std::string& claimableId);

/// Adds to the player's profile what a receipt in the client's form gives beyond the wallet: its mods ({"id",
/// "level"}), a unit of each boost ({"id"}, one entry a unit) that is not compensated, and its special bullets ({"id",
/// "amount"}). The wallet's share is the caller's.
void GrantReceiptExtras(World& world, Player& player, const JsonValue& receipt);

/// Records among the world's claims a grant that a feature makes once and keeps track of itself, by an id of the form
/// "<feature>:...:<id>", whose last part is the id that the game keeps of the grant where it keeps one: what the
/// player has been given once can then be listed and checked whatever feature gave it.
void RecordGrant(World& world, const Player& player, const std::string& claimId);

/// Whether a receipt kept by `AddClaimable` has been claimed.
bool IsStoredClaimClaimed(Player& player, const std::string& claimableId);

}  // namespace karvex::backend
