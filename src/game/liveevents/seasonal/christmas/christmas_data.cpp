/*
 * Turns a win streak into its `WinStreakConfig`, picks the game mode for the energy type and lists
 * the record's fields by name. Both config getters of the header go through `ConfigOf`, which
 * takes the streak as an argument and leaves the record unchanged.
 */
#include "game/liveevents/seasonal/christmas/christmas_data.h"

#include "base/fields.h"

namespace karvex::liveevents::christmas {

WinStreakConfig ChristmasLiveEventData::ConfigOf(int streak) const {
    const int tier = GetWinStreakTier(streak);
    // Tiers count from 0 here and from 1 in the config: tier 0 goes out as 1, while its multiplier
    // is looked up with 0.
    return {.Tier = tier + 1,
            .Multiplier = GetWinStreakMultiplier(tier),
            .CurrentStreak = GetFormattedWinStreak(streak),
            .TotalStreaks = winStreakTierBucket,
            .IsInLastTier = IsOnLastTier(streak)};
}

// Matching is exact, case included; an empty or unknown type gives `Default`.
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
