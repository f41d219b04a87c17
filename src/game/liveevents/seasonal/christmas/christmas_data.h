#pragma once

#include <string>
#include <vector>

#include "game/app/app_state.h"
#include "game/liveevents/seasonal/christmas/match/config.h"

namespace karvex {
class Fields;
}

namespace karvex::liveevents::christmas {

/// What the server keeps of the player in one Christmas event: energy, tier, matches, the win streak with its tiers
/// and keep price, and the event's special gear.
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

    int LastTier() const { return Tiers() - 1; }
    int GetWinStreakTier() const { return GetWinStreakTier(winStreak); }
    /// Capped at the last tier; 0 without a bucket or tiers.
    int GetWinStreakTier(int winStreakValue) const;
    float GetWinStreakMultiplier() const;
    /// The tier clamped into the list; 1 for an empty list.
    float GetWinStreakMultiplier(int tier) const;
    bool IsOnLastTier() const { return IsOnLastTier(winStreak); }
    bool IsOnLastTier(int winStreakValue) const { return GetWinStreakTier(winStreakValue) + 1 == Tiers(); }
    int GetFormattedWinStreak(int winStreakValue) const;
    int GetIncrementedWinStreak(int amount) const;
    WinStreakConfig GetWinStreakConfig() const { return ConfigOf(winStreak); }
    WinStreakConfig GetIncrementedWinStreakConfig() const { return ConfigOf(GetIncrementedWinStreak(1)); }
    /// 0 when the index is outside the prices.
    int GetWinStreakCost() const;
    int GetSpecialGearEquippedCount() const;
    float GetGearBonusDamage(float originalDamage, int equippedGearCount) const {
        return (1 + specialGearBasePointsMultiplier * static_cast<float>(equippedGearCount)) * originalDamage;
    }
    float GetFormattedSpecialGearDamageBonus() const { return specialGearBasePointsMultiplier * 100.0F; }
    int GetWeaponTotalUpgradesCount() const;
    GameMode GetGameModeFromEnergyType() const;

    void Describe(Fields& fields);

private:
    int Tiers() const { return static_cast<int>(winStreakTierMultipliers.size()); }
    WinStreakConfig ConfigOf(int streak) const;
};

}  // namespace karvex::liveevents::christmas
