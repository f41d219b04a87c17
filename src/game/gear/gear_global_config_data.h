#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/content/asset.h"
#include "game/pvp/arena_rank.h"

namespace karvex::gear {

class GearData;
class GearUpgrade;

/// What each upgrade level of any gear gives, costs and takes. The per-tier tables must cover the whole catalogue.
class GearGlobalConfigData : public Asset {
public:
    /// The patents that one tier's upgrade levels ask for.
    struct TierRequirements {
        struct UpgradeLevelRequirements {
            /// The last level to which the patent applies.
            int upgradeLevel = -1;
            pvp::Patent requiredPatent{};

            void Describe(Fields& fields);
        };

        std::vector<UpgradeLevelRequirements> upgradeLevelRequirements;

        void Describe(Fields& fields);
    };

    GearGlobalConfigData();
    /// The shipped one.
    static GearGlobalConfigData& Get();

    void Describe(Fields& fields) override;

    // Each is the override table while it is in force, else the authored one; setting one replaces the authored table.
    const std::vector<float>& GlobalTierCostMult() const;
    void SetGlobalTierCostMult(std::vector<float> table) { _globalTierCostMult = std::move(table); }
    const std::vector<float>& GlobalLevelFactor() const;
    void SetGlobalLevelFactor(std::vector<float> table) { _globalLevelFactor = std::move(table); }
    const std::vector<float>& GlobalDeliveryMult() const;
    void SetGlobalDeliveryMult(std::vector<float> table) { _globalDeliveryMult = std::move(table); }
    const std::vector<float>& GlobalBaseRawUpgrade() const { return _globalBaseRawUpgrade; }
    void SetGlobalBaseRawUpgrade(std::vector<float> table) { _globalBaseRawUpgrade = std::move(table); }
    float ReferenceToDeziveRation() const { return _referenceToDeziveRation; }
    /// By upgrade level, level 1 first.
    const std::vector<int>& CostMultByUpgradeLevel() const { return _costMultByUpgradeLevel; }
    const std::vector<int>& DeliveryTimeMultByUpgradeLevel() const { return _deliveryTimeMultByUpgradeLevel; }
    // Each puts its override table in force, or, given none, takes it out.
    void SetOverrideGlobalTierCostMult(std::optional<std::vector<float>> table);
    void SetOverrideGlobalLevelFactor(std::optional<std::vector<float>> table);
    void SetOverrideGlobalDeliveryMult(std::optional<std::vector<float>> table);
    bool CoversTier(int tier) const;

    /// The rating that the first `level` upgrades add.
    int GetUpgradeRatingForLevel(int tier, int level, float gearBaseUpgradeMult) const;
    int GetGearUpgradeCost(int upgradeLevel, int gearTier, float gearMultiplier = 1) const;
    /// Seconds.
    int GetGearUpgradeDeliveryTime(int upgradeLevel, int gearTier) const;
    /// To go on from the gear's current level.
    pvp::Patent GetPatentRequiredForUpgrade(const GearData& data, const GearUpgrade& upgrade) const;
    /// To go on from that level.
    pvp::Patent GetPatentRequiredForUpgradeSpecificLevel(const GearData& data, int level) const;
    float SafeGetTierUpgradeLevelMult(int tier) const;

    /// For the designers' spreadsheets.
    JsonValue ToJson() const;

private:
    std::vector<float> _globalTierCostMult;
    std::vector<float> _globalDeliveryMult;
    std::vector<float> _globalLevelFactor;
    std::vector<float> _globalBaseRawUpgrade;
    float _referenceToDeziveRation = 1;
    std::vector<TierRequirements> _tierRequirements;
    bool _isOverridingGlobalTierCostMult = false;
    bool _isOverridingGlobalLevelFactor = false;
    bool _isOverridingGlobalDeliveryMult = false;
    std::vector<float> _overrideGlobalTierCostMult;
    std::vector<float> _overrideGlobalLevelFactor;
    std::vector<float> _overrideGlobalDeliveryMult;
    std::vector<int> _costMultByUpgradeLevel;
    std::vector<int> _deliveryTimeMultByUpgradeLevel;
};

/// The price of skipping the rest of a PvP-level delivery, of gear or of a weapon's part.
struct PvpSkipDeliveryCalculator {
    static double GetSkipCostMultiplier(double secondsRemaining);
};

}  // namespace karvex::gear
