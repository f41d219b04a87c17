/*
 * Compares the local profile with a profile received from the server and answers, one area at a
 * time, whether they disagree. The checks are independent, keep no state between calls and only
 * read their arguments. Some look in one direction only: what the server has beyond the local side
 * is then no mismatch.
 */
#include "game/metagame/profile/profile_diff_checker.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/campaign/model/region_data.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/profile/profile.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::metagame {

namespace {

/// A part that the server's record does not list counts as a difference: the server would otherwise keep a level
/// that the player does not have.
bool PartsDiffer(const weapons::WeaponData& weapon, const PlayerWeaponInfo& server, const store::Store& store) {
    return std::ranges::any_of(weapon.PartsUpgrades(), [&](const auto& part) {
        const PlayerWeaponPartInfo* known = server.GetUpgradesPerPart().Find(part->PartName());
        if (!known || known->level != part->Level()) return true;
        // With equal levels, a local pending order still differs when the server has no delivery
        // time for it (0 or less). Two positive times that disagree are not compared.
        return store.GetPendingOrderForItem(&*part) && known->deliveryTimeUnix <= 0;
    });
}

}  // namespace

bool ServerProfileDiffChecker::GoldAndRegionMismatch(const profile::Profile& localProfile,
                                                     const PlayerProfile& serverProfile) {
    return serverProfile.player.gold != localProfile.SoftCurrency() ||
           serverProfile.player.topRegion != localProfile.Regions().Top()->Number();
}

bool ServerProfileDiffChecker::LevelUpMismatch(const profile::Profile& localProfile,
                                               const PlayerProfile& serverProfile) {
    // Only a local lead counts: local 7 against the server's 5 is a mismatch, local 5 against 7 is
    // not.
    return serverProfile.player.xpLevel < localProfile.XPLevel();
}

bool ServerProfileDiffChecker::WeaponsMismatch(const profile::Profile& localProfile, const PlayerProfile& serverProfile,
                                               const store::Store& store) {
    std::map<std::string, const PlayerWeaponInfo*, std::less<>> serverWeapons;
    // The map points into serverProfile.weapons, which must stay unchanged while it is used. Of
    // two records with the same id, the first is kept.
    for (const PlayerWeaponInfo& weapon : serverProfile.weapons) serverWeapons.emplace(weapon.weaponId, &weapon);
    return std::ranges::any_of(localProfile.OwnedWeapons(), [&](const auto& weapon) {
        const auto known = serverWeapons.find(weapon->UniqueId());
        return known == serverWeapons.end() || PartsDiffer(*weapon, *known->second, store);
    });
}

bool ServerProfileDiffChecker::EquipsMismatch(const profile::Profile& localProfile, const PlayerProfile& serverProfile,
                                              const gear::GearManager& gearManager) {
    const auto weapon = std::ranges::find_if(serverProfile.weapons, &PlayerWeaponInfo::isEquipped);
    const auto selected = localProfile.SelectedWeapon();
    // A missing equipped weapon on either side counts as a mismatch, even when both sides have
    // none.
    if (weapon == serverProfile.weapons.end() || !selected || selected->UniqueId() != weapon->weaponId) return true;

    std::vector<std::string> serverGearIds;
    for (const PlayerGearInfo& gear : serverProfile.gears) {
        if (gear.isEquipped) serverGearIds.push_back(gear.gearId);
    }
    std::vector<std::string> localGearIds;
    for (const auto& [slot, gear] : gearManager.EquippedGear()) {
        // An empty slot of the set holds nothing to compare.
        if (gear && !gear->IsDefault()) localGearIds.push_back(gear->UniqueId());
    }
    // Equal sizes plus every local id found means the same set in any order, as long as no id
    // repeats. Local {a, b} against server {a, c} passes the size test, then fails on b.
    return serverGearIds.size() != localGearIds.size() || std::ranges::any_of(localGearIds, [&](const std::string& id) {
               return std::ranges::find(serverGearIds, id) == serverGearIds.end();
           });
}

}  // namespace karvex::metagame
