/*
 * Works out what an upgrade adds to a gear's rating, what it costs, how long its delivery takes
 * and which patent it needs, from tables indexed by tier and by upgrade level. Tiers count from 0
 * and levels from 1. Three of the tier tables can be replaced whole by an override, and the
 * formulas read them through accessors that choose between the two. A separate calculator prices
 * the skipping of a delivery from the seconds left.
 */
#include "game/gear/gear_global_config_data.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "engine/content/resources.h"
#include "game/gear/gear_data.h"

namespace karvex::gear {

KARVEX_ASSET(GearGlobalConfigData);

namespace {

/// 1 for a level that the table lacks.
float LevelFactor(const std::vector<int>& table, int level) {
    // Level 1 reads the first entry, so with the default cost table it gives 12420, and level 40
    // reads the last.
    return level >= 1 && level <= std::ssize(table) ? static_cast<float>(table[level - 1]) : 1;
}

// A boundary belongs to the band above it: exactly 3600 seconds takes the second rate. The rates
// don't rise steadily with time; the second is the lowest.
double SkipRatePerSecond(double seconds) {
    if (seconds < 3600) return 0.0022222220432013273;
    if (seconds < 86400) return 0.0011111112544313073;
    if (seconds < 172800) return 0.0017361112404614687;
    if (seconds < 691200) return 0.006666666828095913;
    return 0.008333333767950535;
}

}  // namespace

void GearGlobalConfigData::TierRequirements::UpgradeLevelRequirements::Describe(Fields& fields) {
    fields("upgradeLevel", upgradeLevel);
    fields("requiredPatent", requiredPatent);
}

void GearGlobalConfigData::TierRequirements::Describe(Fields& fields) {
    fields("upgradeLevelRequirements", upgradeLevelRequirements);
}

// Both default tables hold 40 entries, for levels 1 to 40, and stay flat from level 35 on. Their
// fields are not marked as required in `Describe`.
GearGlobalConfigData::GearGlobalConfigData()
    : _costMultByUpgradeLevel{12420,   20070,    21660,    35040,    48060,    77000,    113475,   156300,
                              215625,  275500,   342900,   432525,   531295,   685010,   837000,   965325,
                              1159455, 1375950,  1645650,  1862925,  2112525,  2415700,  2767160,  3279210,
                              3849025, 4521900,  5447680,  6439815,  7268100,  7960400,  8639555,  9118140,
                              9612090, 10122230, 10342214, 10342214, 10342214, 10342214, 10342214, 10342214},
      _deliveryTimeMultByUpgradeLevel{600,    1200,    3600,    11400,   24900,   43200,   54600,   77700,
                                      97200,  116700,  147000,  165300,  183600,  216000,  237600,  244800,
                                      259500, 287700,  297600,  319800,  345600,  383100,  453600,  486000,
                                      531000, 555300,  594000,  623100,  664200,  673800,  731700,  808800,
                                      921000, 1149000, 1375626, 1375626, 1375626, 1375626, 1375626, 1375626} {}

GearGlobalConfigData& GearGlobalConfigData::Get() {
    return *Resources::Load<GearGlobalConfigData>();
}

// The four required tables are the ones that `CoversTier` measures. `_globalLevelFactor` can be
// absent or short because `SafeGetTierUpgradeLevelMult` answers 0 for a tier it lacks.
void GearGlobalConfigData::Describe(Fields& fields) {
    fields.Required("_globalTierCostMult", _globalTierCostMult);
    fields.Required("_globalDeliveryMult", _globalDeliveryMult);
    fields("_globalLevelFactor", _globalLevelFactor);
    fields.Required("_globalBaseRawUpgrade", _globalBaseRawUpgrade);
    fields("_referenceToDeziveRation", _referenceToDeziveRation);
    fields.Required("tierRequirements", _tierRequirements);
    fields("isOverridingGlobalTierCostMult", _isOverridingGlobalTierCostMult);
    fields("isOverridingGlobalLevelFactor", _isOverridingGlobalLevelFactor);
    fields("isOverridingGlobalDeliveryMult", _isOverridingGlobalDeliveryMult);
    fields("overrideGlobalTierCostMult", _overrideGlobalTierCostMult);
    fields("overrideGlobalLevelFactor", _overrideGlobalLevelFactor);
    fields("overrideGlobalDeliveryMult", _overrideGlobalDeliveryMult);
    fields("_costMultByUpgradeLevel", _costMultByUpgradeLevel);
    fields("_deliveryTimeMultByUpgradeLevel", _deliveryTimeMultByUpgradeLevel);
}

// An override stands in for the whole table and is not merged tier by tier, so it needs an entry
// for each tier in use: the formulas read it with `at`, which throws past the end.
const std::vector<float>& GearGlobalConfigData::GlobalTierCostMult() const {
    return _isOverridingGlobalTierCostMult ? _overrideGlobalTierCostMult : _globalTierCostMult;
}

const std::vector<float>& GearGlobalConfigData::GlobalLevelFactor() const {
    return _isOverridingGlobalLevelFactor ? _overrideGlobalLevelFactor : _globalLevelFactor;
}

const std::vector<float>& GearGlobalConfigData::GlobalDeliveryMult() const {
    return _isOverridingGlobalDeliveryMult ? _overrideGlobalDeliveryMult : _globalDeliveryMult;
}

namespace {

// No table turns the override off and empties it. An empty table is different: it turns the
// override on with no entries.
void SetOverride(std::optional<std::vector<float>> table, bool& isOverriding, std::vector<float>& overrideTable) {
    isOverriding = table.has_value();
    overrideTable = std::move(table).value_or(std::vector<float>());
}

}  // namespace

void GearGlobalConfigData::SetOverrideGlobalTierCostMult(std::optional<std::vector<float>> table) {
    SetOverride(std::move(table), _isOverridingGlobalTierCostMult, _overrideGlobalTierCostMult);
}

void GearGlobalConfigData::SetOverrideGlobalLevelFactor(std::optional<std::vector<float>> table) {
    SetOverride(std::move(table), _isOverridingGlobalLevelFactor, _overrideGlobalLevelFactor);
}

void GearGlobalConfigData::SetOverrideGlobalDeliveryMult(std::optional<std::vector<float>> table) {
    SetOverride(std::move(table), _isOverridingGlobalDeliveryMult, _overrideGlobalDeliveryMult);
}

// The shortest of the four tables sets the limit: with lengths 11, 11, 10 and 11, tiers 0 to 9 are
// covered. The plain tables are measured, not the overrides.
bool GearGlobalConfigData::CoversTier(int tier) const {
    return tier >= 0 && tier < std::min({std::ssize(_globalTierCostMult), std::ssize(_globalDeliveryMult),
                                         std::ssize(_globalBaseRawUpgrade), std::ssize(_tierRequirements)});
}

int GearGlobalConfigData::GetUpgradeRatingForLevel(int tier, int level, float gearBaseUpgradeMult) const {
    // Returns before the tables are read, so a level below 1 gives 0 for any tier.
    if (level < 1) return 0;
    const float factor = SafeGetTierUpgradeLevelMult(tier);
    const float base = GlobalBaseRawUpgrade().at(tier);
    float sum = 0;
    // Each level adds the base plus a growing step. With base 10, factor 2 and level 3 the sum is
    // 10 + 12 + 14 = 36, and a gear multiplier of 1.5 makes it 54. Rounding comes once, at the
    // end, so that errors don't add up by level.
    for (int step = 0; step < level; ++step) sum += base + factor * static_cast<float>(step);
    return RoundToInt(sum * gearBaseUpgradeMult);
}

int GearGlobalConfigData::GetGearUpgradeCost(int upgradeLevel, int gearTier, float gearMultiplier) const {
    const float cost = ReferenceToDeziveRation() * GlobalTierCostMult().at(gearTier) * gearMultiplier;
    // With a ration of 1, a tier multiplier of 0.5 and a gear multiplier of 1, level 1 costs 0.5 *
    // 12420 / 3 = 2070 by the default table.
    return RoundToInt(cost * LevelFactor(CostMultByUpgradeLevel(), upgradeLevel) / 3);
}

int GearGlobalConfigData::GetGearUpgradeDeliveryTime(int upgradeLevel, int gearTier) const {
    // A tier multiplier of 0.5 at level 3 gives 0.5 * 3600 = 1800 by the default table.
    return RoundToInt(GlobalDeliveryMult().at(gearTier) * LevelFactor(DeliveryTimeMultByUpgradeLevel(), upgradeLevel));
}

pvp::Patent GearGlobalConfigData::GetPatentRequiredForUpgrade(const GearData& data, const GearUpgrade& upgrade) const {
    // A negative maximum level is answered without reading the tier's requirements.
    if (upgrade.MaxLevel() < 0) return pvp::Patent::CopperRaven;
    return GetPatentRequiredForUpgradeSpecificLevel(data, upgrade.CurrentLevel());
}

pvp::Patent GearGlobalConfigData::GetPatentRequiredForUpgradeSpecificLevel(const GearData& data, int level) const {
    for (const TierRequirements::UpgradeLevelRequirements& requirement :
         _tierRequirements.at(data.Tier()).upgradeLevelRequirements) {
        // Takes the first entry that reaches the level, so the list must be in ascending order.
        // With entries for 5, 10 and 20, level 5 takes the first, level 6 the second, and level 21
        // falls through to `CopperRaven`.
        if (requirement.upgradeLevel >= level) return requirement.requiredPatent;
    }
    return pvp::Patent::CopperRaven;
}

float GearGlobalConfigData::SafeGetTierUpgradeLevelMult(int tier) const {
    const std::vector<float>& factors = GlobalLevelFactor();
    // With a factor of 0 each level adds just the base rating, so base 10 at level 3 gives 30
    // before the gear multiplier.
    return tier >= 0 && tier < std::ssize(factors) ? factors[tier] : 0;
}

JsonValue GearGlobalConfigData::ToJson() const {
    // The tier cost and level factor tables are written with their overrides applied. The free
    // function needs its namespace here, because the member of the same name would hide it.
    return JsonValue::Object({{"global_cost_mult_by_tier", karvex::ToJson(GlobalTierCostMult())},
                              {"global_level_factor", karvex::ToJson(GlobalLevelFactor())},
                              {"global_base_raw_upgrade", karvex::ToJson(GlobalBaseRawUpgrade())},
                              {"cost_mult_by_upgrade_level", karvex::ToJson(CostMultByUpgradeLevel())},
                              {"reference_to_dezive_ration", ReferenceToDeziveRation()},
                              {"gear_multiplier", 1}});
}

double PvpSkipDeliveryCalculator::GetSkipCostMultiplier(double secondsRemaining) {
    const double linear = secondsRemaining * 1.5 * SkipRatePerSecond(secondsRemaining);
    // The sum passes through `float` and the exponent is a widened `float`; working in `double`
    // throughout would shift the result slightly.
    const double damping = std::pow(static_cast<double>(static_cast<float>(secondsRemaining) + 300), double{0.07F});
    const double ceiling = 5300 + (0.35 - 1 / damping) * 16767;
    // The lower bound must be applied last, since the ceiling itself is negative for very short
    // times, about -79 at 0 seconds. At 60 seconds the linear price is 0.2, so the result is 1; at
    // 691200 seconds the linear price is about 8640 and the ceiling cuts it to about 4627.
    return std::max(std::min(linear, ceiling), 1.0);
}

}  // namespace karvex::gear
