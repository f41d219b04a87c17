#include "game/liveevents/seasonal/christmas/christmas_data.h"

#include <algorithm>

#include "base/fields.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/profile/profile.h"
#include "game/weapons/model/upgrades_levels.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::christmas {

int ChristmasLiveEventData::GetWinStreakTier(int winStreakValue) const {
    if (winStreakTierBucket <= 0 || Tiers() == 0) return 0;
    return std::max(0, std::min(winStreakValue / winStreakTierBucket, Tiers() - 1));
}

float ChristmasLiveEventData::GetWinStreakMultiplier() const {
    return GetWinStreakMultiplier(winStreakTierBucket > 0 ? winStreak / winStreakTierBucket : 0);
}

float ChristmasLiveEventData::GetWinStreakMultiplier(int tier) const {
    if (winStreakTierMultipliers.empty()) return 1;
    return winStreakTierMultipliers[static_cast<std::size_t>(std::clamp(tier, 0, Tiers() - 1))];
}

int ChristmasLiveEventData::GetFormattedWinStreak(int winStreakValue) const {
    return winStreakTierBucket > 0 ? winStreakValue % winStreakTierBucket : 0;
}

int ChristmasLiveEventData::GetIncrementedWinStreak(int amount) const {
    return std::clamp(winStreak + amount, 0, std::max(0, winStreakTierBucket * Tiers()));
}

WinStreakConfig ChristmasLiveEventData::ConfigOf(int streak) const {
    const int tier = GetWinStreakTier(streak);
    return {.Tier = tier + 1,
            .Multiplier = GetWinStreakMultiplier(tier),
            .CurrentStreak = GetFormattedWinStreak(streak),
            .TotalStreaks = winStreakTierBucket,
            .IsInLastTier = IsOnLastTier(streak)};
}

int ChristmasLiveEventData::GetWinStreakCost() const {
    if (winStreakCostIndex < 0 || winStreakCostIndex >= static_cast<int>(winStreakProgressionConfig.size())) return 0;
    return winStreakProgressionConfig[static_cast<std::size_t>(winStreakCostIndex)];
}

int ChristmasLiveEventData::GetSpecialGearEquippedCount() const {
    if (!App::IsValid()) return 0;
    const gear::GearSet equipped = App::GearManager().EquippedGear();
    int count = 0;
    for (const std::string& part : specialGearParts) {
        const bool worn = std::ranges::any_of(
            equipped, [&](const auto& entry) { return entry.second && entry.second->UniqueId() == part; });
        if (worn) ++count;
    }
    return count;
}

int ChristmasLiveEventData::GetWeaponTotalUpgradesCount() const {
    const Ref<weapons::WeaponData> weapon = App::IsValid() ? App::User().SelectedWeapon() : nullptr;
    if (!weapon) return 0;
    int total = 0;
    for (const char* part : {"Clip", "Muzzle", "Ammo", "Scope", "Body", "Grip"}) {
        total += weapon->Upgrades().GetMaxLevel(part);
    }
    return total;
}

GameMode ChristmasLiveEventData::GetGameModeFromEnergyType() const {
    if (energyType == "arena") return GameMode::PVP;
    if (energyType == "zivazAru") return GameMode::ZivazAru;
    return GameMode::Default;
}

void ChristmasLiveEventData::Describe(Fields& fields) {
    fields("energyType", energyType);
    fields("energyCost", energyCost);
    fields("winStreakTierMultipliers", winStreakTierMultipliers);
    fields("winStreak", winStreak);
    fields("winStreakTierBucket", winStreakTierBucket);
    fields("winStreakProgressionConfig", winStreakProgressionConfig);
    fields("winStreakCostIndex", winStreakCostIndex);
    fields("eventTier", eventTier);
    fields("totalMatches", totalMatches);
    fields("specialGearBasePointsMultiplier", specialGearBasePointsMultiplier);
    fields("specialGearParts", specialGearParts);
}

}  // namespace karvex::liveevents::christmas
