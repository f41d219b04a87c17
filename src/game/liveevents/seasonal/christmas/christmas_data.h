#pragma once

#include <string>
#include <vector>

#include "game/app/app_state.h"
#include "game/liveevents/model/live_event_data.h"
#include "game/liveevents/seasonal/christmas/match/config.h"

namespace karvex {
class Fields;
}

namespace karvex::liveevents::christmas {

/// What the server keeps of the player in one Christmas event: energy, tier, matches, the win streak with its tiers
/// and keep price, and the event's special gear. A record of its own beside the Halloween one, answering its streak
/// with the same rules.
struct ChristmasLiveEventData {
    std::string energyType;
    int energyCost = 0;
    std::vector<float> winStreakTierMultipliers;
    int winStreak = 0;
    int winStreakTierBucket = 0;
    std::vector<int> winStreakProgressionConfig;
    int winStreakCostIndex = 0;
    int eventTier = 0;
    int totalMatches = 0;
    float specialGearBasePointsMultiplier = 0;
    std::vector<std::string> specialGearParts;

    int LastTier() const { return static_cast<int>(winStreakTierMultipliers.size()) - 1; }
    int GetWinStreakTier() const { return GetWinStreakTier(winStreak); }
    int GetWinStreakTier(int winStreakValue) const {
        return WinStreakRules::Tier(winStreakTierMultipliers, winStreakTierBucket, winStreakValue);
    }
    float GetWinStreakMultiplier() const { return GetWinStreakMultiplier(GetWinStreakTier()); }
    float GetWinStreakMultiplier(int tier) const { return WinStreakRules::Multiplier(winStreakTierMultipliers, tier); }
    /// The streak after `amount` more wins, within the tiers; the record's own streak stays.
    int GetIncrementedWinStreak(int amount) const {
        return WinStreakRules::Incremented(winStreakTierMultipliers, winStreakTierBucket, winStreak, amount);
    }
    /// The wins within the streak's tier.
    int GetFormattedWinStreak(int winStreakValue) const {
        return WinStreakRules::Formatted(winStreakTierBucket, winStreakValue);
    }
    bool IsOnLastTier(int winStreakValue) const { return GetWinStreakTier(winStreakValue) == LastTier(); }
    bool IsOnLastTier() const { return IsOnLastTier(winStreak); }
    int GetWinStreakCost() const { return WinStreakRules::Cost(winStreakProgressionConfig, winStreakCostIndex); }

    WinStreakConfig GetWinStreakConfig() const { return ConfigOf(winStreak); }
    WinStreakConfig GetIncrementedWinStreakConfig() const { return ConfigOf(GetIncrementedWinStreak(1)); }
    int GetSpecialGearEquippedCount() const { return CountWornGear(specialGearParts); }
    float GetGearBonusDamage(float originalDamage, int equippedGearCount) const {
        return (1 + specialGearBasePointsMultiplier * static_cast<float>(equippedGearCount)) * originalDamage;
    }
    float GetFormattedSpecialGearDamageBonus() const { return specialGearBasePointsMultiplier * 100.0F; }
    int GetWeaponTotalUpgradesCount() const { return SelectedWeaponMaxUpgrades(); }
    GameMode GetGameModeFromEnergyType() const;

    void Describe(Fields& fields);

private:
    WinStreakConfig ConfigOf(int streak) const;
};

}  // namespace karvex::liveevents::christmas
