#include "game/metagame/handlers/item_handler.h"

namespace karvex::metagame {

namespace {

JsonValue Purchase(const ItemPurchase& purchase, const char* key = "itemPurchase") {
    return JsonValue::Object({{key, net::JsonObjectInterfaceAdapter::FromClass(purchase)}});
}

JsonValue Naming(const char* key, const std::string& id) {
    return JsonValue::Object({{key, id}});
}

struct PurchaseModPackResponse : BasePayloadResponse {
    std::vector<PlayerModInfo> mods;
    std::optional<PlayerWeaponInfo> weapon;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("mods", mods);
        fields("weapon", weapon);
    }
};

struct HasSubscriptionRewardResponse : BasePayloadResponse {
    bool hasReward = false;
    std::string rewardType;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("hasReward", hasReward);
        fields("rewardType", rewardType);
    }
};

}  // namespace

ItemHandler::ItemHandler(IMetagameCommunication& communication) : Handler(communication, "itemHandler") {
    AddCriticalActions({"purchaseWeapon", "upgradeWeapon", "claimWeaponUpgrade", "purchaseGear", "upgradeGear",
                        "claimGearUpgrade", "equipGear", "equipTemporaryBoost", "purchaseModPack", "equipMod",
                        "unequipMod", "purchaseConsumable", "purchaseSpecialBulletOffer"});
}

void ItemHandler::PurchaseWeapon(const ItemPurchase& purchase, PurchaseCallback callback) {
    SendRequest<BasePayloadResponse>("purchaseWeapon", Purchase(purchase), std::move(callback));
}

void ItemHandler::EquipWeapon(const std::string& weaponId, SuccessCallback callback) {
    SendCommand("equipWeapon", Naming("weaponId", weaponId), std::move(callback));
}

void ItemHandler::UpgradeWeapon(const std::string& weaponId, const ItemPurchase& purchase, WeaponCallback callback) {
    SendQuery("upgradeWeapon", Purchase(purchase).Set("weaponId", weaponId), "weapon", std::move(callback));
}

void ItemHandler::ClaimWeaponUpgrade(const std::string& weaponId, const ItemPurchase& purchase,
                                     double remainingTimeSeconds, WeaponCallback callback) {
    JsonValue request = Purchase(purchase, "ItemPurchase");  // the server spells this one key with a capital
    request.Set("weaponId", weaponId).Set("remainingTimeSeconds", remainingTimeSeconds);
    SendQuery("claimWeaponUpgrade", request, "weapon", std::move(callback));
}

void ItemHandler::SpeedUpUpgradeDelivery(const SpeedUpUpgradeDeliveryRequest& request,
                                         std::function<void(bool, double)> callback) {
    SendQuery("speedUpUpgradeDelivery", ToJson(request), "newRemainingTime", std::move(callback));
}

void ItemHandler::PurchaseGear(const ItemPurchase& purchase, SuccessCallback callback) {
    SendCommand("purchaseGear", Purchase(purchase), std::move(callback));
}

void ItemHandler::EquipGear(const std::string& gearId, SuccessCallback callback) {
    SendCommand("equipGear", Naming("gearId", gearId), std::move(callback));
}

void ItemHandler::UpgradeGear(const ItemPurchase& purchase, GearCallback callback) {
    SendQuery("upgradeGear", Purchase(purchase), "gear", std::move(callback));
}

void ItemHandler::ClaimGearUpgrade(const ItemPurchase& purchase, double remainingTimeSeconds, GearCallback callback) {
    SendQuery("claimGearUpgrade", Purchase(purchase).Set("remainingTimeSeconds", remainingTimeSeconds), "gear",
              std::move(callback));
}

void ItemHandler::EquipTemporaryBoost(const std::string& boostId, SuccessCallback callback) {
    SendCommand("equipTemporaryBoost", Naming("itemId", boostId), std::move(callback));
}

void ItemHandler::EquipDecal(const std::string& decalId, SuccessCallback callback) {
    SendCommand("equipDecal", Naming("itemId", decalId), std::move(callback));
}

void ItemHandler::PurchaseModPack(const std::string& packType, ModPackCallback callback) {
    SendRequest<PurchaseModPackResponse>("purchaseModPack", Naming("packType", packType),
                                         [callback](bool success, const auto& answer) {
                                             if (callback) callback(answer.mods, answer.weapon, success);
                                         });
}

void ItemHandler::EquipMod(const std::string& modId, int slot, int level, SuccessCallback callback) {
    SendCommand("equipMod", Naming("modId", modId).Set("slot", slot).Set("level", level), std::move(callback));
}

void ItemHandler::UnequipMod(const std::string& modId, int level, SuccessCallback callback) {
    SendCommand("unequipMod", Naming("modId", modId).Set("level", level), std::move(callback));
}

void ItemHandler::HasSubscriptionReward(std::function<void(bool, bool, const std::string&)> callback) {
    SendRequest<HasSubscriptionRewardResponse>("hasSubscriptionReward", EmptyRequest(),
                                               [callback](bool success, const auto& answer) {
                                                   if (callback) callback(success, answer.hasReward, answer.rewardType);
                                               });
}

void ItemHandler::ReceiveSubscriptionReward(std::function<void(bool, const SubscriptionReward&)> callback) {
    SendQuery("receiveSubscriptionReward", JsonValue::Object(), "reward", std::move(callback));
}

void ItemHandler::PurchaseConsumable(const ItemPurchase& purchase, SuccessCallback callback) {
    SendCommand("purchaseConsumable", Purchase(purchase), std::move(callback));
}

void ItemHandler::PurchaseSpecialBulletOffer(const ItemPurchase& purchase, SuccessCallback callback) {
    SendCommand("purchaseSpecialBulletOffer", Purchase(purchase), std::move(callback));
}

void ItemHandler::FetchSpecialBulletConfig(
    std::function<void(bool, const OrderedMap<std::string, JsonValue>&)> callback) {
    SendQuery("fetchSpecialBulletsConfig", nullptr, "config", std::move(callback));
}

void ItemHandler::FetchSpecialBulletsInitialInventory(
    std::function<void(bool, const OrderedMap<std::string, int>&)> callback) {
    SendQuery("fetchSpecialBulletsInitialInventory", nullptr, "updatedSpecialBulletsAmounts", std::move(callback));
}

void SpeedUpUpgradeDeliveryRequest::Describe(Fields& fields) {
    fields("upgradableItemID", upgradableItemID);
    fields("weaponPartID", weaponPartID);
    fields("offerID", offerID);
}

}  // namespace karvex::metagame
