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
/// and keep price, and the event's special gear. The streak fields sit in the base shared with the Halloween data,
/// so they come first in memory; the JSON keys are the field names either way.
struct ChristmasLiveEventData : WinStreakProgress {
    std::string energyType;
    int energyCost = 0;
    int eventTier = 0;
    int totalMatches = 0;
    float specialGearBasePointsMultiplier = 0;
    std::vector<std::string> specialGearParts;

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
