#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/metagame/core/handler.h"
#include "game/metagame/records/cost.h"
#include "game/metagame/records/rewards.h"

namespace karvex::metagame {

struct SpeedUpUpgradeDeliveryRequest {
    std::string upgradableItemID;  // the weapon or the gear
    std::string weaponPartID;      // empty for gear
    std::string offerID;

    void Describe(Fields& fields);
};

/// Tells the server what the player buys, upgrades, claims and equips. It changes nothing locally.
class ItemHandler : public Tracked, private Handler {
public:
    using WeaponCallback = std::function<void(bool success, const std::optional<PlayerWeaponInfo>&)>;
    using GearCallback = std::function<void(bool success, const std::optional<PlayerGearInfo>&)>;
    using ModPackCallback =
        std::function<void(const std::vector<PlayerModInfo>&, const std::optional<PlayerWeaponInfo>&, bool success)>;

    /// Given the answer too, which tells a refusal of the server's from a report lost with the connection.
    using PurchaseCallback = std::function<void(bool success, const BasePayloadResponse& answer)>;

    explicit ItemHandler(IMetagameCommunication& communication);

    void PurchaseWeapon(const ItemPurchase& purchase, PurchaseCallback callback = {});
    void EquipWeapon(const std::string& weaponId, SuccessCallback callback = {});
    void UpgradeWeapon(const std::string& weaponId, const ItemPurchase& purchase, WeaponCallback callback = {});
    void ClaimWeaponUpgrade(const std::string& weaponId, const ItemPurchase& purchase, double remainingTimeSeconds,
                            WeaponCallback callback = {});
    void SpeedUpUpgradeDelivery(const SpeedUpUpgradeDeliveryRequest& request,
                                std::function<void(bool success, double newRemainingTime)> callback);

    void PurchaseGear(const ItemPurchase& purchase, SuccessCallback callback = {});
    void EquipGear(const std::string& gearId, SuccessCallback callback = {});
    void UpgradeGear(const ItemPurchase& purchase, GearCallback callback = {});
    void ClaimGearUpgrade(const ItemPurchase& purchase, double remainingTimeSeconds, GearCallback callback = {});
    void EquipTemporaryBoost(const std::string& boostId, SuccessCallback callback = {});
    void EquipDecal(const std::string& decalId, SuccessCallback callback = {});

    void PurchaseModPack(const std::string& packType, ModPackCallback callback);
    void EquipMod(const std::string& modId, int slot, int level, SuccessCallback callback = {});
    void UnequipMod(const std::string& modId, int level, SuccessCallback callback = {});

    void HasSubscriptionReward(
        std::function<void(bool success, bool hasReward, const std::string& rewardType)> callback);
    void ReceiveSubscriptionReward(std::function<void(bool success, const SubscriptionReward&)> callback);

    void PurchaseConsumable(const ItemPurchase& purchase, SuccessCallback callback = {});
    void PurchaseSpecialBulletOffer(const ItemPurchase& purchase, SuccessCallback callback = {});
    /// Both answer by bullet id.
    void FetchSpecialBulletConfig(
        std::function<void(bool success, const OrderedMap<std::string, JsonValue>&)> callback);
    void FetchSpecialBulletsInitialInventory(
        std::function<void(bool success, const OrderedMap<std::string, int>&)> callback);
};

}  // namespace karvex::metagame
