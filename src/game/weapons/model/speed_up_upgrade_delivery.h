#pragma once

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
};

/// The server's switches of the speed-up. Its section has the record's own shape, so it needs no payload of its own;
/// and as every record is read again whenever the server's configuration comes, none is compared with the one before.
struct SpeedUpUpgradeDeliveryConfig
    : remoteconfig::BackendConfig<SpeedUpUpgradeDeliveryConfig, "speedUpUpgradeDelivery"> {
    bool Enabled = false;
    std::optional<SpeedUpUpgradeDeliveryUpgradableConfig> Weapon;
    std::optional<SpeedUpUpgradeDeliveryUpgradableConfig> Gear;

    void Describe(Fields& fields);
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

}  // namespace karvex::weapons
