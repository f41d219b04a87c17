#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/remoteconfig/typed_config.h"

namespace karvex::store {
class IBuyable;
}

namespace karvex::weapons {

/// How much a video takes off a delivery whose length lies between the two values. Only the game server applies it.
struct SpeedUpUpgradeDeliveryReductionInterval {
    int leftValue = 0;
    int rightValue = 0;
    float reduction = 0;

    void Describe(Fields& fields);
    /// `reduction` is compared but for rounding errors.
    bool operator==(const SpeedUpUpgradeDeliveryReductionInterval& other) const;
};

/// When a video may shorten the delivery of one kind of upgrade. The game server decides by how much.
struct SpeedUpUpgradeDeliveryUpgradableConfig {
    int introduceFeatureAfterMission = 0;
    /// Seconds.
    int minimumDeliveryTime = 0;
    bool forceTriggerFirstUpgrade = false;
    float probabilityToShow = 0;
    std::vector<SpeedUpUpgradeDeliveryReductionInterval> rules;

    void Describe(Fields& fields);
    /// `probabilityToShow` is compared but for rounding errors, the rules pairwise in order.
    bool operator==(const SpeedUpUpgradeDeliveryUpgradableConfig& other) const;
};

struct SpeedUpUpgradeDeliveryConfig;

/// The section as the game server writes it.
struct SpeedUpUpgradeDeliveryConfigPayload : remoteconfig::BaseRemoteConfigPayload<SpeedUpUpgradeDeliveryConfig> {
    bool enabled = false;
    std::optional<SpeedUpUpgradeDeliveryUpgradableConfig> weapon;
    std::optional<SpeedUpUpgradeDeliveryUpgradableConfig> gear;

    void Describe(Fields& fields);
    SpeedUpUpgradeDeliveryConfig Convert() const override;
};

/// The server's switches of the speed-up.
struct SpeedUpUpgradeDeliveryConfig
    : remoteconfig::BackendConfig<SpeedUpUpgradeDeliveryConfig, "SpeedUpUpgradeDeliveryConfig"> {
    using Payload = SpeedUpUpgradeDeliveryConfigPayload;

    bool Enabled = false;
    std::optional<SpeedUpUpgradeDeliveryUpgradableConfig> Weapon;
    std::optional<SpeedUpUpgradeDeliveryUpgradableConfig> Gear;

    /// Two missing records of a kind are equal.
    bool operator==(const SpeedUpUpgradeDeliveryConfig& other) const;
    /// Whether a newly received configuration holds other values; none at all counts as other.
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        const auto* other = As<SpeedUpUpgradeDeliveryConfig>(otherRemoteConfig);
        return !other || !(*other == *this);
    }
};

/// Decides, once for each delivery, whether the player is offered a video to shorten it.
struct SpeedUpUpgradeDelivery {
    /// Null when the server sent none for that kind.
    static const SpeedUpUpgradeDeliveryUpgradableConfig* GetUpgradableConfig(bool isWeapon);
    static bool IsFeatureIntroduced(bool isWeapon);
    static bool IsTimeGreaterThanMinimum(int deliverySeconds, bool isWeapon);
    static bool DoesShowSpeedUpButton(const store::IBuyable& upgradableItem, bool isWeapon);
    /// The draw, which is remembered under `PreferenceKey` until the store removes that at the delivery.
    static bool DoesShowButtonBasedOnConfig(const std::string& upgradableItemId, bool isWeapon);
    static std::string PreferenceKey(const std::string& upgradableItemId);
};

/// The hashes combine the compared fields with the multiplier 397. A float compared but for rounding errors is left
/// out: two records that compare equal must hash alike, and nearly equal floats do not.
std::size_t HashCode(const SpeedUpUpgradeDeliveryReductionInterval& interval);
std::size_t HashCode(const SpeedUpUpgradeDeliveryUpgradableConfig& config);
std::size_t HashCode(const SpeedUpUpgradeDeliveryConfig& config);

}  // namespace karvex::weapons

template <>
struct std::hash<karvex::weapons::SpeedUpUpgradeDeliveryReductionInterval> {
    std::size_t operator()(const karvex::weapons::SpeedUpUpgradeDeliveryReductionInterval& value) const {
        return karvex::weapons::HashCode(value);
    }
};

template <>
struct std::hash<karvex::weapons::SpeedUpUpgradeDeliveryUpgradableConfig> {
    std::size_t operator()(const karvex::weapons::SpeedUpUpgradeDeliveryUpgradableConfig& value) const {
        return karvex::weapons::HashCode(value);
    }
};

template <>
struct std::hash<karvex::weapons::SpeedUpUpgradeDeliveryConfig> {
    std::size_t operator()(const karvex::weapons::SpeedUpUpgradeDeliveryConfig& value) const {
        return karvex::weapons::HashCode(value);
    }
};
