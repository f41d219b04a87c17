#include "game/metagame/handlers/item_handler.h"

#include "base/fields.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_upgrade.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/core/critical_routes.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::metagame {

ItemHandler::ItemHandler(IMetagameCommunication& communication) : _socketHandler(&communication) {
    CriticalRoutesTable::AddCriticalActions(
        routesBuilder,
        {PurchaseWeaponAction, UpgradeWeaponAction, ClaimWeaponUpgradeAction, PurchaseGearAction, UpgradeGearAction,
         ClaimGearUpgradeAction, EquipGearAction, EquipTemporaryBoostAction, PurchaseModPackAction, EquipModAction,
         UnequipModAction, PurchaseConsumableAction, PurchaseSpecialBulletOfferAction});
}

void ItemHandler::PurchaseWeapon(const ItemPurchase& purchase, PurchaseCallback callback) {
    Sender().SendRequest<BasePayloadResponse>(PurchaseWeaponAction, PurchaseWeaponRequest{.itemPurchase = purchase},
                                              std::move(callback));
}

void ItemHandler::EquipWeapon(const std::string& weaponId, SuccessCallback callback) {
    Sender().SendCommand(EquipWeaponAction, EquipWeaponRequest{.weaponId = weaponId}.ToJson(), std::move(callback));
}

void ItemHandler::UpgradeWeapon(const std::string& weaponId, const ItemPurchase& purchase, WeaponCallback callback) {
    Sender().SendRequest<UpgradeWeaponResponse>(UpgradeWeaponAction,
                                                UpgradeWeaponRequest{.weaponId = weaponId, .itemPurchase = purchase},
                                                [callback = std::move(callback)](bool success, const auto& answer) {
                                                    if (callback) callback(success, answer.weapon);
                                                });
}

void ItemHandler::ClaimWeaponUpgrade(const std::string& weaponId, const ItemPurchase& purchase,
                                     double remainingTimeSeconds, WeaponCallback callback) {
    const ClaimWeaponUpgradeRequest request{
        .weaponId = weaponId, .remainingTimeSeconds = remainingTimeSeconds, .ItemPurchase = purchase};
    Sender().SendRequest<ClaimWeaponUpgradeResponse>(
        ClaimWeaponUpgradeAction, request, [callback = std::move(callback)](bool success, const auto& answer) {
            if (callback) callback(success, answer.weapon);
        });
}

void ItemHandler::SpeedUpUpgradeDelivery(const store::IBuyable& upgradableItem, bool isWeapon,
                                         std::function<void(bool, double)> callback) {
    SpeedUpUpgradeDeliveryRequest request;
    if (isWeapon) {
        const auto& part = dynamic_cast<const weapons::UpgradablePart&>(upgradableItem);
        request = {.upgradableItemID = part.Weapon()->UniqueId(),
                   .weaponPartID = part.PartName(),
                   .offerID = part.DiscounterId()};
    } else {
        const auto& upgrade = dynamic_cast<const gear::GearUpgrade&>(upgradableItem);
        request = {
            .upgradableItemID = upgrade.Data().UniqueId(), .weaponPartID = "", .offerID = upgrade.DiscounterId()};
    }
    Sender().SendRequest<SpeedUpUpgradeDeliveryResponse>(
        SpeedUpUpgradeDeliveryAction, request, [callback = std::move(callback)](bool success, const auto& answer) {
            if (callback) callback(success, answer.newRemainingTime);
        });
}

void ItemHandler::PurchaseGear(const ItemPurchase& purchase, SuccessCallback callback) {
    Sender().SendCommand(PurchaseGearAction, PurchaseOrUpgradeGearRequest{.itemPurchase = purchase}.ToJson(),
                         std::move(callback));
}

void ItemHandler::EquipGear(const std::string& gearId, SuccessCallback callback) {
    Sender().SendCommand(EquipGearAction, EquipGearRequest{.gearId = gearId}.ToJson(), std::move(callback));
}

void ItemHandler::UpgradeGear(const ItemPurchase& purchase, GearCallback callback) {
    Sender().SendRequest<PurchaseOrUpgradeGearResponse>(
        UpgradeGearAction, PurchaseOrUpgradeGearRequest{.itemPurchase = purchase},
        [callback = std::move(callback)](bool success, const auto& answer) {
            if (callback) callback(success, answer.gear);
        });
}

void ItemHandler::ClaimGearUpgrade(const ItemPurchase& purchase, double remainingTimeSeconds, GearCallback callback) {
    const ClaimGearUpgradeRequest request{.itemPurchase = purchase, .remainingTimeSeconds = remainingTimeSeconds};
    Sender().SendRequest<ClaimGearUpgradeResponse>(ClaimGearUpgradeAction, request,
                                                   [callback = std::move(callback)](bool success, const auto& answer) {
                                                       if (callback) callback(success, answer.gear);
                                                   });
}

void ItemHandler::EquipTemporaryBoost(const gear::TemporaryBoostData& boost, SuccessCallback callback) {
    Sender().SendCommand(EquipTemporaryBoostAction, EquipTemporaryBoostRequest{.itemId = boost.UniqueId()}.ToJson(),
                         std::move(callback));
}

void ItemHandler::EquipDecal(const gear::DecalData& decal, SuccessCallback callback) {
    Sender().SendCommand(EquipDecalAction, EquipDecalRequest{.itemId = decal.UniqueId()}.ToJson(), std::move(callback));
}

void ItemHandler::PurchaseModPack(const std::string& packType, ModPackCallback callback) {
    Sender().SendRequest<PurchaseModPackResponse>(PurchaseModPackAction, PurchaseModPackRequest{.packType = packType},
                                                  [callback = std::move(callback)](bool success, const auto& answer) {
                                                      if (callback) callback(answer.mods, answer.weapon, success);
                                                  });
}

void ItemHandler::EquipMod(const std::string& modId, int slot, int level, SuccessCallback callback) {
    Sender().SendCommand(EquipModAction, EquipModRequest{.modId = modId, .slot = slot, .level = level}.ToJson(),
                         std::move(callback));
}

void ItemHandler::UnequipMod(const std::string& modId, int level, SuccessCallback callback) {
    Sender().SendCommand(UnequipModAction, UnequipModRequest{.modId = modId, .level = level}.ToJson(),
                         std::move(callback));
}

void ItemHandler::HasSubscriptionReward(std::function<void(bool, bool, const std::string&)> callback) {
    Sender().SendRequest<HasSubscriptionRewardResponse>(
        HasSubscriptionRewardAction, EmptyRequest(),
        [callback = std::move(callback)](bool success, const auto& answer) {
            if (callback) callback(success, answer.hasReward, answer.rewardType);
        });
}

void ItemHandler::ReceiveSubscriptionReward(std::function<void(bool, const SubscriptionReward&)> callback) {
    Sender().SendRequest<ReceiveSubscriptionRewardResponse>(
        ReceiveSubscriptionRewardAction, EmptyRequest(),
        [callback = std::move(callback)](bool success, const auto& answer) {
            if (callback) callback(success, answer.reward);
        });
}

void ItemHandler::PurchaseConsumable(const ItemPurchase& purchase, SuccessCallback callback) {
    Sender().SendCommand(PurchaseConsumableAction, PurchaseConsumableRequest{.itemPurchase = purchase}.ToJson(),
                         std::move(callback));
}

void ItemHandler::PurchaseSpecialBulletOffer(const ItemPurchase& purchase, SuccessCallback callback) {
    Sender().SendCommand(PurchaseSpecialBulletOfferAction,
                         PurchaseSpecialBulletOfferRequest{.itemPurchase = purchase}.ToJson(), std::move(callback));
}

// These two send no body: the JSON literal null.
void ItemHandler::FetchSpecialBulletConfig(
    std::function<void(bool, const OrderedMap<std::string, JsonValue>&)> callback) {
    Sender().SendRequest<FetchSpecialBulletConfigResponse>(
        FetchSpecialBulletConfigAction, JsonValue(nullptr),
        [callback = std::move(callback)](bool success, const auto& answer) {
            if (callback) callback(success, answer.config);
        });
}

void ItemHandler::FetchSpecialBulletsInitialInventory(
    std::function<void(bool, const OrderedMap<std::string, int>&)> callback) {
    Sender().SendRequest<FetchSpecialBulletsInitialInventoryResponse>(
        FetchSpecialBulletsInitialInventoryAction, JsonValue(nullptr),
        [callback = std::move(callback)](bool success, const auto& answer) {
            if (callback) callback(success, answer.updatedSpecialBulletsAmounts);
        });
}

void ItemPurchaseRequest::Describe(Fields& fields) {
    fields("itemPurchase", itemPurchase);
}

void EquipWeaponRequest::Describe(Fields& fields) {
    fields("weaponId", weaponId);
}

void UpgradeWeaponRequest::Describe(Fields& fields) {
    fields("weaponId", weaponId);
    fields("itemPurchase", itemPurchase);
}

void ClaimWeaponUpgradeRequest::Describe(Fields& fields) {
    fields("weaponId", weaponId);
    fields("remainingTimeSeconds", remainingTimeSeconds);
    fields("ItemPurchase", ItemPurchase);
}

void SpeedUpUpgradeDeliveryRequest::Describe(Fields& fields) {
    fields("upgradableItemID", upgradableItemID);
    fields("weaponPartID", weaponPartID);
    fields("offerID", offerID);
}

void ClaimGearUpgradeRequest::Describe(Fields& fields) {
    fields("itemPurchase", itemPurchase);
    fields("remainingTimeSeconds", remainingTimeSeconds);
}

void EquipGearRequest::Describe(Fields& fields) {
    fields("gearId", gearId);
}

void ItemIdRequest::Describe(Fields& fields) {
    fields("itemId", itemId);
}

void PurchaseModPackRequest::Describe(Fields& fields) {
    fields("packType", packType);
}

void EquipModRequest::Describe(Fields& fields) {
    fields("modId", modId);
    fields("slot", slot);
    fields("level", level);
}

void UnequipModRequest::Describe(Fields& fields) {
    fields("modId", modId);
    fields("level", level);
}

void UpgradeWeaponResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("weapon", weapon);
}

void SpeedUpUpgradeDeliveryResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("newRemainingTime", newRemainingTime);
}

void PurchaseOrUpgradeGearResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("gear", gear);
}

void PurchaseModPackResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("mods", mods);
    fields("weapon", weapon);
}

void ReceiveSubscriptionRewardResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("reward", reward);
}

void HasSubscriptionRewardResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("hasReward", hasReward);
    fields("rewardType", rewardType);
}

void FetchSpecialBulletConfigResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("config", config);
}

void FetchSpecialBulletsInitialInventoryResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("updatedSpecialBulletsAmounts", updatedSpecialBulletsAmounts);
}

}  // namespace karvex::metagame
