/*
 * Carries the player's item actions to the game server: buying, upgrading and equipping weapons,
 * gear, mods and boosts, along with subscription rewards and special bullets. The constructor
 * first enters a set of the actions in the critical routes table. Each call then packs its
 * arguments into a request record, sends it with SendRequest and passes on either the bare
 * verdict, through SuccessAnswer, or data picked from a typed answer. The Describe methods at the
 * end define the JSON keys of those records. Nothing here changes the local inventory, so applying
 * a returned weapon or gear is left to the callback.
 */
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
    // Done in the constructor so that the table is filled before this handler sends its first
    // request. An action is not critical merely by being a purchase or an equip: it has to be
    // listed. EquipWeaponAction, EquipDecalAction and SpeedUpUpgradeDeliveryAction, for example,
    // are not in the list, and a new action stays outside until it is added.
    CriticalRoutesTable::AddCriticalActions(
        routesBuilder,
        {PurchaseWeaponAction, UpgradeWeaponAction, ClaimWeaponUpgradeAction, PurchaseGearAction, UpgradeGearAction,
         ClaimGearUpgradeAction, EquipGearAction, EquipTemporaryBoostAction, PurchaseModPackAction, EquipModAction,
         UnequipModAction, PurchaseConsumableAction, PurchaseSpecialBulletOfferAction});
}

// The callback goes to TypedAnswer without a lambda around it, so it receives the whole base
// response next to the verdict, not just a bool as in PurchaseGear.
void ItemHandler::PurchaseWeapon(const ItemPurchase& purchase, PurchaseCallback callback) {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(PurchaseWeaponAction),
        net::JsonObjectInterfaceAdapter::FromClass(PurchaseWeaponRequest{.itemPurchase = purchase}),
        TypedAnswer<BasePayloadResponse>(std::move(callback)));
}

// Only the verdict is of interest here, so SuccessAnswer takes the callback directly and no
// response type is named.
void ItemHandler::EquipWeapon(const std::string& weaponId, SuccessCallback callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(EquipWeaponAction),
                                EquipWeaponRequest{.weaponId = weaponId}.ToJson(), SuccessAnswer(std::move(callback)));
}

void ItemHandler::UpgradeWeapon(const std::string& weaponId, const ItemPurchase& purchase, WeaponCallback callback) {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(UpgradeWeaponAction),
        net::JsonObjectInterfaceAdapter::FromClass(
            UpgradeWeaponRequest{.weaponId = weaponId, .itemPurchase = purchase}),
        TypedAnswer<UpgradeWeaponResponse>([callback = std::move(callback)](bool success, const auto& answer) {
            // The weapon is passed on a failure as well, and then it is not the upgraded one;
            // check success before using it. It is a part of the answer, so copy it if it has to
            // outlast the call.
            if (callback) callback(success, answer.weapon);
        }));
}

// The remaining time is sent exactly as the caller gives it, with no rounding and no lower limit.
void ItemHandler::ClaimWeaponUpgrade(const std::string& weaponId, const ItemPurchase& purchase,
                                     double remainingTimeSeconds, WeaponCallback callback) {
    const ClaimWeaponUpgradeRequest request{
        .weaponId = weaponId, .remainingTimeSeconds = remainingTimeSeconds, .ItemPurchase = purchase};
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(ClaimWeaponUpgradeAction), net::JsonObjectInterfaceAdapter::FromClass(request),
        TypedAnswer<ClaimWeaponUpgradeResponse>([callback = std::move(callback)](bool success, const auto& answer) {
            if (callback) callback(success, answer.weapon);
        }));
}

// One route serves both weapon parts and gear, and isWeapon picks how the item is read. The flag
// must agree with the real type of the item: the casts are to references, so a mismatch throws
// std::bad_cast, and it does so before anything is sent.
void ItemHandler::SpeedUpUpgradeDelivery(const store::IBuyable& upgradableItem, bool isWeapon,
                                         std::function<void(bool, double)> callback) {
    SpeedUpUpgradeDeliveryRequest request;
    if (isWeapon) {
        // For a weapon the item id is that of the weapon that owns the part, and the part itself
        // is named separately. Weapon() is dereferenced here, so the part must already have its
        // weapon.
        const auto& part = dynamic_cast<const weapons::UpgradablePart&>(upgradableItem);
        request = {.upgradableItemID = part.Weapon()->UniqueId(),
                   .weaponPartID = part.PartName(),
                   .offerID = part.DiscounterId()};
    } else {
        // Gear is upgraded as a whole, so its own id is enough and no part is named. The offer id
        // comes from DiscounterId(), as in the weapon branch.
        const auto& upgrade = dynamic_cast<const gear::GearUpgrade&>(upgradableItem);
        request = {
            .upgradableItemID = upgrade.Data().UniqueId(), .weaponPartID = "", .offerID = upgrade.DiscounterId()};
    }
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(SpeedUpUpgradeDeliveryAction), net::JsonObjectInterfaceAdapter::FromClass(request),
        TypedAnswer<SpeedUpUpgradeDeliveryResponse>([callback = std::move(callback)](bool success, const auto& answer) {
            // The new remaining time is the server's figure; the caller should take it over
            // instead of subtracting from its own.
            if (callback) callback(success, answer.newRemainingTime);
        }));
}

// Shares its request type with UpgradeGear, so the route alone tells the server which of the two
// is meant. Here only the verdict is returned, while UpgradeGear also hands back the gear.
void ItemHandler::PurchaseGear(const ItemPurchase& purchase, SuccessCallback callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(PurchaseGearAction),
                                PurchaseOrUpgradeGearRequest{.itemPurchase = purchase}.ToJson(),
                                SuccessAnswer(std::move(callback)));
}

void ItemHandler::EquipGear(const std::string& gearId, SuccessCallback callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(EquipGearAction),
                                EquipGearRequest{.gearId = gearId}.ToJson(), SuccessAnswer(std::move(callback)));
}

void ItemHandler::UpgradeGear(const ItemPurchase& purchase, GearCallback callback) {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(UpgradeGearAction),
        net::JsonObjectInterfaceAdapter::FromClass(PurchaseOrUpgradeGearRequest{.itemPurchase = purchase}),
        TypedAnswer<PurchaseOrUpgradeGearResponse>([callback = std::move(callback)](bool success, const auto& answer) {
            if (callback) callback(success, answer.gear);
        }));
}

// Unlike ClaimWeaponUpgrade this takes no separate item id: the purchase is what identifies the
// gear.
void ItemHandler::ClaimGearUpgrade(const ItemPurchase& purchase, double remainingTimeSeconds, GearCallback callback) {
    const ClaimGearUpgradeRequest request{.itemPurchase = purchase, .remainingTimeSeconds = remainingTimeSeconds};
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(ClaimGearUpgradeAction), net::JsonObjectInterfaceAdapter::FromClass(request),
        TypedAnswer<ClaimGearUpgradeResponse>([callback = std::move(callback)](bool success, const auto& answer) {
            if (callback) callback(success, answer.gear);
        }));
}

// Takes the boost's data object but sends only its unique id.
void ItemHandler::EquipTemporaryBoost(const gear::TemporaryBoostData& boost, SuccessCallback callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(EquipTemporaryBoostAction),
                                EquipTemporaryBoostRequest{.itemId = boost.UniqueId()}.ToJson(),
                                SuccessAnswer(std::move(callback)));
}

void ItemHandler::EquipDecal(const gear::DecalData& decal, SuccessCallback callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(EquipDecalAction),
                                EquipDecalRequest{.itemId = decal.UniqueId()}.ToJson(),
                                SuccessAnswer(std::move(callback)));
}

void ItemHandler::PurchaseModPack(const std::string& packType, ModPackCallback callback) {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(PurchaseModPackAction),
        net::JsonObjectInterfaceAdapter::FromClass(PurchaseModPackRequest{.packType = packType}),
        TypedAnswer<PurchaseModPackResponse>([callback = std::move(callback)](bool success, const auto& answer) {
            // The verdict comes last here, after the mods and the weapon, whereas the other
            // callbacks of this handler get it first. Keep this order in mind when moving a lambda
            // from one call to another.
            if (callback) callback(answer.mods, answer.weapon, success);
        }));
}

// Slot and level are neighbouring ints, so swapped arguments still compile. A call with slot 2 and
// level 5 sends "slot": 2 and "level": 5; neither is checked against a range here.
void ItemHandler::EquipMod(const std::string& modId, int slot, int level, SuccessCallback callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(EquipModAction),
                                EquipModRequest{.modId = modId, .slot = slot, .level = level}.ToJson(),
                                SuccessAnswer(std::move(callback)));
}

// The mod is named by id and level only; the slot it sits in is not sent.
void ItemHandler::UnequipMod(const std::string& modId, int level, SuccessCallback callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(UnequipModAction),
                                UnequipModRequest{.modId = modId, .level = level}.ToJson(),
                                SuccessAnswer(std::move(callback)));
}

void ItemHandler::HasSubscriptionReward(std::function<void(bool, bool, const std::string&)> callback) {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(HasSubscriptionRewardAction),
        net::JsonObjectInterfaceAdapter::FromClass(EmptyRequest()),
        TypedAnswer<HasSubscriptionRewardResponse>([callback = std::move(callback)](bool success, const auto& answer) {
            // The first bool tells whether the request succeeded, the second whether a reward is
            // waiting. True followed by false is therefore a normal answer with no reward, and the
            // reward type matters only when both are true.
            if (callback) callback(success, answer.hasReward, answer.rewardType);
        }));
}

// Separate from HasSubscriptionReward, and nothing here makes one call the other: a caller that
// wants to look before receiving has to make both requests in that order.
void ItemHandler::ReceiveSubscriptionReward(std::function<void(bool, const SubscriptionReward&)> callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(ReceiveSubscriptionRewardAction),
                                net::JsonObjectInterfaceAdapter::FromClass(EmptyRequest()),
                                TypedAnswer<ReceiveSubscriptionRewardResponse>(
                                    [callback = std::move(callback)](bool success, const auto& answer) {
                                        if (callback) callback(success, answer.reward);
                                    }));
}

// The callback learns only whether the purchase went through; any new amount has to be obtained by
// the caller in some other way.
void ItemHandler::PurchaseConsumable(const ItemPurchase& purchase, SuccessCallback callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(PurchaseConsumableAction),
                                PurchaseConsumableRequest{.itemPurchase = purchase}.ToJson(),
                                SuccessAnswer(std::move(callback)));
}

void ItemHandler::PurchaseSpecialBulletOffer(const ItemPurchase& purchase, SuccessCallback callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(PurchaseSpecialBulletOfferAction),
                                PurchaseSpecialBulletOfferRequest{.itemPurchase = purchase}.ToJson(),
                                SuccessAnswer(std::move(callback)));
}

// These two send no body: the JSON literal null.
void ItemHandler::FetchSpecialBulletConfig(
    std::function<void(bool, const OrderedMap<std::string, JsonValue>&)> callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(FetchSpecialBulletConfigAction),
                                net::JsonObjectInterfaceAdapter::FromClass(JsonValue(nullptr)),
                                TypedAnswer<FetchSpecialBulletConfigResponse>(
                                    [callback = std::move(callback)](bool success, const auto& answer) {
                                        // The values are still raw JSON under their string keys,
                                        // so the callback has to interpret each one itself.
                                        if (callback) callback(success, answer.config);
                                    }));
}

void ItemHandler::FetchSpecialBulletsInitialInventory(
    std::function<void(bool, const OrderedMap<std::string, int>&)> callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(FetchSpecialBulletsInitialInventoryAction),
                                net::JsonObjectInterfaceAdapter::FromClass(JsonValue(nullptr)),
                                TypedAnswer<FetchSpecialBulletsInitialInventoryResponse>(
                                    [callback = std::move(callback)](bool success, const auto& answer) {
                                        // Here the values are already ints, so unlike the config
                                        // they can be used without further reading.
                                        if (callback) callback(success, answer.updatedSpecialBulletsAmounts);
                                    }));
}

// Describes a body whose single field is the purchase. Requests that carry an id or a time beside
// it have their own Describe below.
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

// The purchase key starts with a capital letter here, unlike in UpgradeWeaponRequest and
// ClaimGearUpgradeRequest. Keys are case-sensitive in JSON, so bringing this one into line with
// the others would change the message.
void ClaimWeaponUpgradeRequest::Describe(Fields& fields) {
    fields("weaponId", weaponId);
    fields("remainingTimeSeconds", remainingTimeSeconds);
    fields("ItemPurchase", ItemPurchase);
}

// These keys end in a capital "ID", while the weapon, gear and mod requests use "Id". The spelling
// belongs to the message and cannot be unified on this side alone.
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

// A general body for an item known only by its id; the key does not say what kind of item it is,
// which is left to the route.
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

// The answers below follow one pattern: base fields first by an explicit call, since the derived
// Describe hides the base's, then the data of their own. Request records have no such call.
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

// The answer brings the mods and a weapon together, so the callback gets both from a single
// request.
void PurchaseModPackResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("mods", mods);
    fields("weapon", weapon);
}

void ReceiveSubscriptionRewardResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("reward", reward);
}

// rewardType is described whether or not hasReward is true, so its presence alone does not mean
// that there is a reward.
void HasSubscriptionRewardResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("hasReward", hasReward);
    fields("rewardType", rewardType);
}

void FetchSpecialBulletConfigResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("config", config);
}

// The key speaks of updated amounts although the route asks for the initial inventory; callers get
// the map unchanged, as totals or steps are not worked out here.
void FetchSpecialBulletsInitialInventoryResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("updatedSpecialBulletsAmounts", updatedSpecialBulletsAmounts);
}

}  // namespace karvex::metagame
