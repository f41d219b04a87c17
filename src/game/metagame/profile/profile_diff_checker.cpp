#include "game/metagame/profile/profile_diff_checker.h"

#include <algorithm>

namespace karvex::metagame {

namespace {

bool PartsDiffer(const PlayerWeaponInfo& local, const PlayerWeaponInfo& server) {
    return std::ranges::any_of(local.upgrades, [&](const auto& entry) {
        const auto& [name, part] = entry;
        const PlayerWeaponPartInfo* known = server.upgrades.Find(name);
        return !known || known->level != part.level || (part.deliveryTimeUnix > 0 && known->deliveryTimeUnix <= 0);
    });
}

}  // namespace

bool ServerProfileDiffChecker::GoldAndRegionMismatch(std::int64_t localGold, int localTopRegion,
                                                     const PlayerProfile& serverProfile) {
    return serverProfile.player.gold != localGold || serverProfile.player.topRegion != localTopRegion;
}

bool ServerProfileDiffChecker::LevelUpMismatch(int localLevel, const PlayerProfile& serverProfile) {
    return serverProfile.player.xpLevel < localLevel;
}

bool ServerProfileDiffChecker::WeaponsMismatch(const std::vector<PlayerWeaponInfo>& localWeapons,
                                               const PlayerProfile& serverProfile) {
    return std::ranges::any_of(localWeapons, [&](const PlayerWeaponInfo& local) {
        const auto known = std::ranges::find(serverProfile.weapons, local.weaponId, &PlayerWeaponInfo::weaponId);
        return known == serverProfile.weapons.end() || PartsDiffer(local, *known);
    });
}

bool ServerProfileDiffChecker::EquipsMismatch(const EquippedItems& local, const PlayerProfile& serverProfile) {
    const auto weapon = std::ranges::find_if(serverProfile.weapons, &PlayerWeaponInfo::isEquipped);
    if (weapon == serverProfile.weapons.end() || weapon->weaponId != local.weaponId) return true;

    std::vector<std::string> gearIds;
    for (const PlayerGearInfo& gear : serverProfile.gears) {
        if (gear.isEquipped) gearIds.push_back(gear.gearId);
    }
    return !std::ranges::is_permutation(gearIds, local.ownedGearIds);
}

}  // namespace karvex::metagame
