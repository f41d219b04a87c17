/*
 * Looks up and grants a player's weapons and gear, and names the fields of the player's types for
 * Fields. The grants search first and append only what is missing, so granting twice leaves one
 * item. Items live in vectors, so a pointer or reference from here may dangle once another item of
 * that kind is granted.
 */
#include "backend/player.h"

#include <algorithm>

#include "base/fields.h"

namespace karvex::backend {

Weapon* Player::FindWeapon(const std::string& weaponId) {
    const auto weapon = std::ranges::find(weapons, weaponId, &Weapon::weaponId);
    return weapon == weapons.end() ? nullptr : &*weapon;
}

Gear* Player::FindGear(const std::string& gearId) {
    const auto gear = std::ranges::find(gears, gearId, &Gear::gearId);
    return gear == gears.end() ? nullptr : &*gear;
}

Weapon& Player::GrantWeapon(const std::string& weaponId) {
    if (Weapon* owned = FindWeapon(weaponId)) return *owned;
    Weapon& weapon = weapons.emplace_back(Weapon{weaponId});
    // Reached only for a weapon just added, so one that was already owned returns above and leaves
    // its awaited upgrades where they are.
    if (JsonValue* awaited = features.Find("fullyUpgradedWeapons"); awaited && awaited->Contains(weaponId)) {
        const JsonValue upgrade = (*awaited)[weaponId];
        for (const JsonValue& part : upgrade["parts"].Items()) {
            WeaponPart& raised = weapon.upgrades[part.AsString()];
            // A part not yet present starts at level 0, and max only ever raises it: with "level"
            // 5 each listed part ends at 5, and a part listed twice does no harm.
            raised.level = std::max(raised.level, upgrade["level"].AsInt());
        }
        // The entry goes once it is applied, so the upgrades are given a single time.
        awaited->Remove(weaponId);
    }
    return weapon;
}

Gear& Player::GrantGear(const std::string& gearId) {
    Gear* owned = FindGear(gearId);
    return owned ? *owned : gears.emplace_back(Gear{gearId});
}

// The strings here and in the other Describe methods are the names under which the values are
// known, so renaming a member does not change them, but editing a string does.
void WeaponPart::Describe(Fields& fields) {
    fields("level", level);
    fields("deliveryTimeUnix", deliveryTimeUnix);
}

void Weapon::Describe(Fields& fields) {
    fields("weaponId", weaponId);
    fields("upgrades", upgrades);
}

void Gear::Describe(Fields& fields) {
    fields("gearId", gearId);
    fields("isEquipped", isEquipped);
    fields("upgradeLevel", upgradeLevel);
    fields("upgradeDeliveryTimeUnix", upgradeDeliveryTimeUnix);
}

void PlayerInfo::Describe(Fields& fields) {
    fields("id", id);
    fields("userId", userId);
    fields("publicId", publicId);
    fields("name", name);
    fields("countryCode", countryCode);
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
    fields("rank", rank);
    fields("currentPatent", currentPatent);
    fields("premiumExpiry", premiumExpiry);
    fields("premiumPlusExpiry", premiumPlusExpiry);
    fields("topRegion", topRegion);
    fields("xpLevel", xpLevel);
    fields("createdAt", createdAt);
}

void Energy::Describe(Fields& fields) {
    fields("energy", energy);
    fields("startDate", startDate);
    fields("refills", refills);
    fields("refillStartDate", refillStartDate);
}

void Player::Describe(Fields& fields) {
    fields("info", info);
    fields("weapons", weapons);
    fields("equippedWeaponId", equippedWeaponId);
    fields("gears", gears);
    fields("consumables", consumables);
    fields("genericCurrencies", genericCurrencies);
    fields("energies", energies);
    fields("temporaryBoosts", temporaryBoosts);
    fields("mods", mods);
    fields("features", features);
}

}  // namespace karvex::backend
