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

/// Whether the item is the one that its slot is worn with while the player wears nothing else there. The stand-in
/// never marks such an item as worn: the game tells of what it wears beyond the defaults, and takes a default that the
/// server calls worn for a difference to send again at every sync.
bool IsDefaultGear(World& world, const std::string& gearId);

/// Whether the item is of the outfit that every player is given at the start (tier 0): owned, never collected.
bool IsStartingGear(World& world, const std::string& gearId);

/// Gives a player who owns none of it the outfit that the game dresses a new character in: every gear item of tier 0.
/// The game tells a new player's server of no gear, and takes its gear from the server at every sync, and would take
/// off the character any clothes that the server does not own, leaving an outfit that defends with nothing. Tier 0
/// items are never taken away, so a player without any is one whom the stand-in registered before it gave the outfit,
/// and who gets it at the next sign-in.
void GiveStartingOutfit(World& world, Player& player);

/// The score of a weapon or gear item of the player's as it now stands. An upgrade counts from its purchase, not from
/// its delivery: the purchase's answer already gives the item's new score, and the totals, the weapon list and the
/// leaderboards must agree with it while the upgrade is on its way.
std::optional<std::int64_t> OwnedWeaponPowerScore(World& world, const Player& player, const Weapon& weapon);
std::optional<std::int64_t> OwnedGearPowerScore(World& world, const Gear& gear);

/// Remembers a weapon upgrade bought and not yet delivered (the game reports its delivery time only with its next
/// sync), so that the part counts at `level` until the delivery raises it there.
void NoteWeaponUpgradeBought(Player& player, const std::string& weaponId, const std::string& part, int level);
/// Drops what was remembered of one part's upgrade (its delivery), or of the whole weapon when `part` is empty (the
/// game's sync, whose record of the weapon carries the running deliveries itself).
void ForgetWeaponUpgradeBought(Player& player, const std::string& weaponId, const std::string& part = {});

/// A weapon's or gear item's record, as the item routes answer it, with its score.
JsonValue WeaponInfoWithScore(World& world, const Player& player, const Weapon& weapon);
JsonValue GearInfoWithScore(World& world, const Gear& gear);

}  // namespace karvex::backend
