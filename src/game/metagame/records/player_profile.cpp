/*
 * Ties the player's profile records to their field names, and answers the few questions that need
 * more than reading a member. A profile holds lists of gears, weapons, boosts, mods and
 * consumables beside the player's own data. Its applied decal and pattern are not stored apart but
 * looked up in the boost list on each call, while a mod's expiry is judged against the trusted
 * clock.
 */
#include "game/metagame/records/player_profile.h"

#include <algorithm>

#include "base/fields.h"
#include "base/strings.h"
#include "framework/core/time/trusted_clock.h"

namespace karvex::metagame {

namespace {

// Returns the first entry of that type, so later duplicates are ignored. The pointer leads into
// the given vector and dangles once that vector is resized or destroyed, so callers must not keep
// it across a change of the profile.
const TemporaryBoostInfo* FindBoost(const std::vector<TemporaryBoostInfo>& boosts, BoostType type) {
    const auto boost =
        std::ranges::find_if(boosts, [&](const auto& known) { return EqualsIgnoreCase(known.type, EnumName(type)); });
    return boost == boosts.end() ? nullptr : &*boost;
}

}  // namespace

bool PlayerModInfo::Expired() const {
    // A date of 0 or below means the mod never expires, hence the first test. The comparison is
    // strict: with an expiry of 1000 the mod still counts at second 1000 and is expired from 1001.
    return HasExpirationDate() && expireDateUnix < core::TrustedClock::UtcNow().ToUnixSeconds();
}

// The lookup goes by type alone and does not look at expireDateUnix.
const TemporaryBoostInfo* PlayerProfile::Decal() const {
    return FindBoost(temporaryBoosts, BoostType::Decal);
}

const TemporaryBoostInfo* PlayerProfile::Pattern() const {
    return FindBoost(temporaryBoosts, BoostType::Pattern);
}

void PrivatePlayerInfo::Describe(Fields& fields) {
    fields("id", id);
    fields("userId", userId);
    fields("publicId", publicId);
    fields("name", name);
    fields("clanId", clanId);
    fields("clanName", clanName);
    fields("countryCode", countryCode);
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
    fields("rank", rank);
    fields("currentPatent", currentPatent);
    fields("pvpEnergy", pvpEnergy);
    fields("pvpEnergyStartDate", pvpEnergyStartDate);
    fields("zivazAruEnergy", zivazAruEnergy);
    fields("zivazAruEnergyStartDate", zivazAruEnergyStartDate);
    fields("premiumExpiry", premiumExpiry);
    fields("premiumPlusExpiry", premiumPlusExpiry);
    fields("topRegion", topRegion);
    fields("xpLevel", xpLevel);
    fields("createdAt", createdAt);
}

void PlayerGearInfo::Describe(Fields& fields) {
    fields("gearId", gearId);
    fields("isEquipped", isEquipped);
    fields("upgradeLevel", upgradeLevel);
    fields("upgradeDeliveryTimeUnix", upgradeDeliveryTimeUnix);
    fields("powerScore", powerScore);
}

void PlayerWeaponPartInfo::Describe(Fields& fields) {
    fields("level", level);
    fields("deliveryTimeUnix", deliveryTimeUnix);
}

void PlayerWeaponInfo::Describe(Fields& fields) {
    fields("weaponId", weaponId);
    fields("isEquipped", isEquipped);
    // The parts are read typed, by part name, so no untyped copy of them and no typed cache beside it are kept.
    fields("upgrades", upgrades);
    fields("powerScore", powerScore);
}

void TemporaryBoostInfo::Describe(Fields& fields) {
    fields("boostId", boostId);
    // Kept as text and compared without regard to case in FindBoost, so a type that BoostType does
    // not know stays in the list but is never found.
    fields("type", type);
    fields("expireDateUnix", expireDateUnix);
}

void PlayerModInfo::Describe(Fields& fields) {
    fields("modId", modId);
    fields("level", level);
    fields("xp", xp);
    // Slot 0 counts as equipped; -1 alone marks a mod that is in no slot.
    fields("equippedSlot", equippedSlot);
    fields("expireDateUnix", expireDateUnix);
    fields("quantity", quantity);
}

void ConsumableInfo::Describe(Fields& fields) {
    fields("id", id);
    fields("amount", amount);
}

void PlayerProfile::Describe(Fields& fields) {
    fields("player", player);
    fields("gears", gears);
    fields("weapons", weapons);
    fields("temporaryBoosts", temporaryBoosts);
    fields("mods", mods);
    fields("consumables", consumables);
}

void PlayerCreationProfile::Describe(Fields& fields) {
    fields("player", player);
    fields("weapons", weapons);
}

}  // namespace karvex::metagame
