#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/player.h"
#include "backend/world.h"

namespace karvex::backend {

// The stand-in's power scores: worked out from the game's own content and what the player has made of it, so that
// an upgrade raises them.

/// None for an id that the content does not know.
std::optional<std::int64_t> WeaponPowerScore(World& world, const std::string& weaponId,
                                             const OrderedMap<std::string, WeaponPart>& upgrades);
std::optional<std::int64_t> GearPowerScore(World& world, const std::string& gearId, int upgradeLevel);

/// The body slot that a gear item is worn in; none for an id that the content does not know.
std::optional<std::string> GearSlot(World& world, const std::string& gearId);

/// A weapon's or gear item's record, as the item routes answer it, with its score.
JsonValue WeaponInfoWithScore(World& world, const Weapon& weapon);
JsonValue GearInfoWithScore(World& world, const Gear& gear);

}  // namespace karvex::backend
