/*
 * Decides whether the button that shortens a delivery by a video is offered, and carries the
 * server's configuration of it with the equality and hashes used to compare records. The decision
 * passes through cheap conditions first and ends in a random draw, whose result is stored in the
 * preferences under the item's id. Later questions about the same item read that stored answer
 * until its key is removed.
 */
#include "game/weapons/model/speed_up_upgrade_delivery.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numbers.h"
#include "engine/device/preferences.h"
#include "engine/math/random.h"
#include "game/ads/ads_wrapper.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/buyable.h"

namespace karvex::weapons {
namespace {

constexpr std::string_view HasUpgradedBeforeKey = "SpeedUpUpgradeDeliveryHasUpgradedBefore";

/// Equal but for rounding errors: the tolerance grows with the values and never falls below a few of the smallest
/// floats.
bool ApproximatelyEqual(float a, float b) {
    // For 0.5 and 0.5000001 the tolerance is about 5e-7, so they are equal; 0.25 and 0.2501 are
    // not. The second term keeps the tolerance above 0 when both values are 0, since the
    // comparison below is strict.
    const float tolerance =
        std::max(1e-6F * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) < tolerance;
}

bool CanWatchVideo() {
    return App::Ads().HasAvailableIncentivized() && App::RewardedVideoLimiter().CanWatch();
}

}  // namespace

void SpeedUpUpgradeDeliveryReductionInterval::Describe(Fields& fields) {
    fields("leftValue", leftValue);
    fields("rightValue", rightValue);
    fields("reduction", reduction);
}

bool SpeedUpUpgradeDeliveryReductionInterval::operator==(const SpeedUpUpgradeDeliveryReductionInterval& other) const {
    return leftValue == other.leftValue && rightValue == other.rightValue &&
           ApproximatelyEqual(reduction, other.reduction);
}

void SpeedUpUpgradeDeliveryUpgradableConfig::Describe(Fields& fields) {
    fields("introduceFeatureAfterMission", introduceFeatureAfterMission);
    fields("minimumDeliveryTime", minimumDeliveryTime);
    fields("forceTriggerFirstUpgrade", forceTriggerFirstUpgrade);
    fields("probabilityToShow", probabilityToShow);
    fields("rules", rules);
}

bool SpeedUpUpgradeDeliveryUpgradableConfig::operator==(const SpeedUpUpgradeDeliveryUpgradableConfig& other) const {
    return introduceFeatureAfterMission == other.introduceFeatureAfterMission &&
           minimumDeliveryTime == other.minimumDeliveryTime &&
           forceTriggerFirstUpgrade == other.forceTriggerFirstUpgrade &&
           ApproximatelyEqual(probabilityToShow, other.probabilityToShow) && rules == other.rules;
}

void SpeedUpUpgradeDeliveryConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("weapon", weapon);
    fields("gear", gear);
}

// An absent record stays absent, which later withholds the button for that kind alone.
SpeedUpUpgradeDeliveryConfig SpeedUpUpgradeDeliveryConfigPayload::Convert() const {
    SpeedUpUpgradeDeliveryConfig config;
    config.Enabled = enabled;
    config.Weapon = weapon;
    config.Gear = gear;
    return config;
}

bool SpeedUpUpgradeDeliveryConfig::operator==(const SpeedUpUpgradeDeliveryConfig& other) const {
    return Enabled == other.Enabled && Weapon == other.Weapon && Gear == other.Gear;
}

namespace {

constexpr std::size_t HashMultiplier = 397;

// The multiplication binds before the exclusive or, which makes the order of the values count:
// Combine(1, 2) is 397 ^ 2 = 399, while Combine(2, 1) is 794 ^ 1 = 795.
std::size_t Combine(std::size_t hash, std::size_t next) {
    return hash * HashMultiplier ^ next;
}

}  // namespace

std::size_t HashCode(const SpeedUpUpgradeDeliveryReductionInterval& interval) {
    return Combine(std::hash<int>()(interval.leftValue), std::hash<int>()(interval.rightValue));
}

std::size_t HashCode(const SpeedUpUpgradeDeliveryUpgradableConfig& config) {
    std::size_t hash = std::hash<int>()(config.introduceFeatureAfterMission);
    hash = Combine(hash, std::hash<int>()(config.minimumDeliveryTime));
    hash = Combine(hash, std::hash<bool>()(config.forceTriggerFirstUpgrade));
    // Folded in list order, because equality also compares the rules in order.
    for (const SpeedUpUpgradeDeliveryReductionInterval& rule : config.rules) hash = Combine(hash, HashCode(rule));
    return hash;
}

std::size_t HashCode(const SpeedUpUpgradeDeliveryConfig& config) {
    std::size_t hash = std::hash<bool>()(config.Enabled);
    // A missing record still takes its step with 0, so that the gear's hash is combined at the
    // same position with or without a weapon record.
    hash = Combine(hash, config.Weapon ? HashCode(*config.Weapon) : 0);
    return Combine(hash, config.Gear ? HashCode(*config.Gear) : 0);
}

const SpeedUpUpgradeDeliveryUpgradableConfig* SpeedUpUpgradeDelivery::GetUpgradableConfig(bool isWeapon) {
    const SpeedUpUpgradeDeliveryConfig& config = SpeedUpUpgradeDeliveryConfig::Get();
    // Bound by reference because the returned pointer aims into the configuration's own record; a
    // copy would be gone at the return.
    const auto& record = isWeapon ? config.Weapon : config.Gear;
    return record ? &*record : nullptr;
}

// Without the record of the item's kind there is no rule to meet, and the button is not offered.
bool SpeedUpUpgradeDelivery::IsFeatureIntroduced(bool isWeapon) {
    const auto* config = GetUpgradableConfig(isWeapon);
    // Strictly more missions are needed: with a value of 5 the feature starts at 6 completed
    // primary missions.
    return config && config->introduceFeatureAfterMission < App::User().NumberOfCompletedPrimaryMissions();
}

bool SpeedUpUpgradeDelivery::IsTimeGreaterThanMinimum(int deliverySeconds, bool isWeapon) {
    const auto* config = GetUpgradableConfig(isWeapon);
    return config && deliverySeconds >= config->minimumDeliveryTime;
}

bool SpeedUpUpgradeDelivery::DoesShowSpeedUpButton(const store::IBuyable& upgradableItem, bool isWeapon) {
    // The draw has to stay last. It writes its answer to the preferences, so asking it before the
    // other conditions hold would fix an answer for a delivery that is not eligible yet. The
    // seconds are truncated: 59.9 counts as 59 and misses a minimum of 60.
    return CanWatchVideo() && SpeedUpUpgradeDeliveryConfig::Get().Enabled && App::ShowVideoBonusOnMenu() &&
           IsFeatureIntroduced(isWeapon) &&
           IsTimeGreaterThanMinimum(TruncateToInt(upgradableItem.DeliveryTime().TotalSeconds()), isWeapon) &&
           DoesShowButtonBasedOnConfig(upgradableItem.UniqueId(), isWeapon);
}

bool SpeedUpUpgradeDelivery::DoesShowButtonBasedOnConfig(const std::string& upgradableItemId, bool isWeapon) {
    const std::string key = PreferenceKey(upgradableItemId);
    // A stored 0 is an answer too. Without this return each look at the panel would draw again,
    // and a refused item would sooner or later get its button.
    if (Preferences::HasKey(key)) return Preferences::GetInt(key) != 0;
    const auto* config = GetUpgradableConfig(isWeapon);
    // The buy panel asks only for a kind whose record the server sent; without one there is nothing to draw from.
    if (!config) return false;

    // The key is shared by all items of both kinds, and any draw sets it, even one made while
    // forcing is off. Only the very first draw can therefore be forced.
    const bool forced = config->forceTriggerFirstUpgrade && !Preferences::HasKey(HasUpgradedBeforeKey);
    // The lower bound lies just above 0, so that a probability of 0 is never met; a probability of
    // 1 is met by every draw.
    const bool drawn = Random::Range(std::numeric_limits<float>::denorm_min(), 1.0F) <= config->probabilityToShow;
    // Written after `forced` has been worked out; before it, no upgrade would ever be forced.
    Preferences::SetInt(HasUpgradedBeforeKey, 1);
    Preferences::SetInt(key, forced || drawn ? 1 : 0);
    Preferences::Save();
    return forced || drawn;
}

std::string SpeedUpUpgradeDelivery::PreferenceKey(const std::string& upgradableItemId) {
    return "SpeedUpUpgradeDelivery" + upgradableItemId;
}

}  // namespace karvex::weapons
