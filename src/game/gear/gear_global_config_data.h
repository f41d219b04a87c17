#pragma once

#include <optional>
#include <vector>

#include "engine/content/asset.h"
#include "game/pvp/arena_rank.h"

namespace karvex::gear {

/// What each upgrade level of any gear gives, costs and takes. The per-tier tables must cover the whole catalogue.
class GearGlobalConfigData : public Asset {
public:
    struct UpgradeLevelRequirement {
        /// The last level to which the patent applies.
        int upgradeLevel = -1;
        pvp::Patent requiredPatent{};

        void Describe(Fields& fields);
    };

    // While set, each replaces the authored table.
    std::optional<std::vector<float>> OverrideGlobalTierCostMult;
    std::optional<std::vector<float>> OverrideGlobalLevelFactor;
    std::optional<std::vector<float>> OverrideGlobalDeliveryMult;

    GearGlobalConfigData();
    /// The shipped one.
    static GearGlobalConfigData& Get();

    void Describe(Fields& fields) override;

    const std::vector<float>& GlobalTierCostMult() const;
    const std::vector<float>& GlobalLevelFactor() const;
    const std::vector<float>& GlobalDeliveryMult() const;
    bool CoversTier(int tier) const;

    /// The rating that the first `level` upgrades add.
    int GetUpgradeRatingForLevel(int tier, int level, float gearBaseUpgradeMult) const;
    int GetGearUpgradeCost(int upgradeLevel, int gearTier, float gearMultiplier = 1) const;
    /// Seconds.
    int GetGearUpgradeDeliveryTime(int upgradeLevel, int gearTier) const;
    /// To go on from that level.
    pvp::Patent GetPatentRequiredForUpgradeSpecificLevel(int tier, int level) const;
    float SafeGetTierUpgradeLevelMult(int tier) const;

    /// For the designers' spreadsheets.
    JsonValue ToJson() const;

private:
    std::vector<float> _globalTierCostMult;
    std::vector<float> _globalDeliveryMult;
    std::vector<float> _globalLevelFactor;
    std::vector<float> _globalBaseRawUpgrade;
    float _referenceToDeziveRation = 1;
    std::vector<std::vector<UpgradeLevelRequirement>> _tierRequirements;
    std::vector<int> _costMultByUpgradeLevel;
    std::vector<int> _deliveryTimeMultByUpgradeLevel;
};

/// The price of skipping the rest of a PvP-level delivery, of gear or of a weapon's part.
struct PvpSkipDeliveryCalculator {
    static double GetSkipCostMultiplier(double secondsRemaining);
};

}  // namespace karvex::gear
