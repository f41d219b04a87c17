#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/metagame/core/handler.h"
#include "game/metagame/records/cost.h"
#include "game/metagame/records/rewards.h"

namespace karvex::gear {
class DecalData;
class TemporaryBoostData;
}  // namespace karvex::gear

namespace karvex::store {
class IBuyable;
}

namespace karvex::metagame {

/// A request that carries one purchase of an item, as buying a weapon, a gear, a consumable or a bullet offer does.
struct ItemPurchaseRequest : BasePayloadRequest<ItemPurchaseRequest> {
    ItemPurchase itemPurchase;

    void Describe(Fields& fields);
};

using PurchaseWeaponRequest = ItemPurchaseRequest;

struct EquipWeaponRequest : BasePayloadRequest<EquipWeaponRequest> {
    std::string weaponId;

    void Describe(Fields& fields);
};

struct UpgradeWeaponRequest : BasePayloadRequest<UpgradeWeaponRequest> {
    std::string weaponId;
    ItemPurchase itemPurchase;

    void Describe(Fields& fields);
};

/// The only request whose purchase goes under "ItemPurchase", with a capital.
struct ClaimWeaponUpgradeRequest : BasePayloadRequest<ClaimWeaponUpgradeRequest> {
    std::string weaponId;
    double remainingTimeSeconds = 0;  // positive when the delivery was hurried
    metagame::ItemPurchase ItemPurchase;

    void Describe(Fields& fields);
};

struct SpeedUpUpgradeDeliveryRequest : BasePayloadRequest<SpeedUpUpgradeDeliveryRequest> {
    std::string upgradableItemID;  // the weapon or the gear
    std::string weaponPartID;      // empty for gear
    std::string offerID;

    void Describe(Fields& fields);
};

/// For a gear's purchase and for its upgrade.
using PurchaseOrUpgradeGearRequest = ItemPurchaseRequest;

struct ClaimGearUpgradeRequest : BasePayloadRequest<ClaimGearUpgradeRequest> {
    ItemPurchase itemPurchase;
    double remainingTimeSeconds = 0;

    void Describe(Fields& fields);
};

struct EquipGearRequest : BasePayloadRequest<EquipGearRequest> {
    std::string gearId;

    void Describe(Fields& fields);
};

/// A request that names one item to wear by its unique id, as equipping a temporary boost or a decal does.
struct ItemIdRequest : BasePayloadRequest<ItemIdRequest> {
    std::string itemId;

    void Describe(Fields& fields);
};

using EquipTemporaryBoostRequest = ItemIdRequest;

using EquipDecalRequest = ItemIdRequest;

struct PurchaseModPackRequest : BasePayloadRequest<PurchaseModPackRequest> {
    std::string packType;

    void Describe(Fields& fields);
};

struct EquipModRequest : BasePayloadRequest<EquipModRequest> {
    std::string modId;
    int slot = 0;
    int level = 0;

    void Describe(Fields& fields);
};

struct UnequipModRequest : BasePayloadRequest<UnequipModRequest> {
    std::string modId;
    int level = 0;

    void Describe(Fields& fields);
};

using PurchaseConsumableRequest = ItemPurchaseRequest;

using PurchaseSpecialBulletOfferRequest = ItemPurchaseRequest;

struct UpgradeWeaponResponse : BasePayloadResponse {
    std::optional<PlayerWeaponInfo> weapon;

    void Describe(Fields& fields);
};

struct ClaimWeaponUpgradeResponse : UpgradeWeaponResponse {};

struct SpeedUpUpgradeDeliveryResponse : BasePayloadResponse {
    double newRemainingTime = 0;  // seconds left after the speed-up

    void Describe(Fields& fields);
};

struct PurchaseOrUpgradeGearResponse : BasePayloadResponse {
    std::optional<PlayerGearInfo> gear;

    void Describe(Fields& fields);
};

struct ClaimGearUpgradeResponse : PurchaseOrUpgradeGearResponse {};

struct PurchaseModPackResponse : BasePayloadResponse {
    std::vector<PlayerModInfo> mods;
    std::optional<PlayerWeaponInfo> weapon;

    void Describe(Fields& fields);
};

/// A reward the answer lacks reads as an empty one, which `SubscriptionReward::IsValid` answers false for.
struct ReceiveSubscriptionRewardResponse : BasePayloadResponse {
    SubscriptionReward reward;

    void Describe(Fields& fields);
};

struct HasSubscriptionRewardResponse : BasePayloadResponse {
    bool hasReward = false;
    std::string rewardType;

    void Describe(Fields& fields);
};

/// Each bullet's configuration, by bullet id, left unread here: the special bullets read each record on its own, so
/// that one they cannot read does not cost them the others.
struct FetchSpecialBulletConfigResponse : BasePayloadResponse {
    OrderedMap<std::string, JsonValue> config;

    void Describe(Fields& fields);
};

struct FetchSpecialBulletsInitialInventoryResponse : BasePayloadResponse {
    OrderedMap<std::string, int> updatedSpecialBulletsAmounts;  // by bullet id

    void Describe(Fields& fields);
};

/// What the server sync and the multiplayer subscription tell the server about the items the player owns.
class IItemHandler {
public:
    using WeaponCallback = std::function<void(bool success, const std::optional<PlayerWeaponInfo>&)>;
    using GearCallback = std::function<void(bool success, const std::optional<PlayerGearInfo>&)>;
    /// Given the answer too, which tells a refusal of the server's from a report lost with the connection.
    using PurchaseCallback = std::function<void(bool success, const BasePayloadResponse& answer)>;

    virtual ~IItemHandler() = default;

    virtual void PurchaseWeapon(const ItemPurchase& purchase, PurchaseCallback callback = {}) = 0;
    virtual void EquipWeapon(const std::string& weaponId, SuccessCallback callback = {}) = 0;
    virtual void UpgradeWeapon(const std::string& weaponId, const ItemPurchase& purchase,
                               WeaponCallback callback = {}) = 0;
    virtual void ClaimWeaponUpgrade(const std::string& weaponId, const ItemPurchase& purchase,
                                    double remainingTimeSeconds, WeaponCallback callback = {}) = 0;
    virtual void PurchaseGear(const ItemPurchase& purchase, SuccessCallback callback = {}) = 0;
    virtual void UpgradeGear(const ItemPurchase& purchase, GearCallback callback = {}) = 0;
    virtual void ClaimGearUpgrade(const ItemPurchase& purchase, double remainingTimeSeconds,
                                  GearCallback callback = {}) = 0;
    virtual void EquipGear(const std::string& gearId, SuccessCallback callback = {}) = 0;
    virtual void PurchaseConsumable(const ItemPurchase& purchase, SuccessCallback callback = {}) = 0;
    virtual void ReceiveSubscriptionReward(
        std::function<void(bool success, const SubscriptionReward&)> callback = {}) = 0;
    virtual void HasSubscriptionReward(
        std::function<void(bool success, bool hasReward, const std::string& rewardType)> callback = {}) = 0;
    virtual void EquipTemporaryBoost(const gear::TemporaryBoostData& boost, SuccessCallback callback = {}) = 0;
    /// The item is a weapon part when isWeapon is set, else a gear upgrade.
    virtual void SpeedUpUpgradeDelivery(const store::IBuyable& upgradableItem, bool isWeapon,
                                        std::function<void(bool success, double newRemainingTime)> callback = {}) = 0;
    virtual void PurchaseSpecialBulletOffer(const ItemPurchase& purchase, SuccessCallback callback = {}) = 0;
};

/// Tells the server what the player buys, upgrades, claims and equips. It changes nothing locally.
/// Tracked, so that the reference the mod manager holds lapses with it.
class ItemHandler : public Tracked, public IItemHandler {
public:
    using ModPackCallback =
        std::function<void(const std::vector<PlayerModInfo>&, const std::optional<PlayerWeaponInfo>&, bool success)>;

    static constexpr const char* handlerName = "itemHandler";
    static constexpr const char* PurchaseWeaponAction = "purchaseWeapon";
    static constexpr const char* EquipWeaponAction = "equipWeapon";
    static constexpr const char* UpgradeWeaponAction = "upgradeWeapon";
    static constexpr const char* ClaimWeaponUpgradeAction = "claimWeaponUpgrade";
    static constexpr const char* SpeedUpUpgradeDeliveryAction = "speedUpUpgradeDelivery";
    static constexpr const char* PurchaseGearAction = "purchaseGear";
    static constexpr const char* UpgradeGearAction = "upgradeGear";
    static constexpr const char* ClaimGearUpgradeAction = "claimGearUpgrade";
    static constexpr const char* EquipGearAction = "equipGear";
    static constexpr const char* EquipTemporaryBoostAction = "equipTemporaryBoost";
    static constexpr const char* EquipDecalAction = "equipDecal";
    static constexpr const char* PurchaseModPackAction = "purchaseModPack";
    static constexpr const char* EquipModAction = "equipMod";
    static constexpr const char* UnequipModAction = "unequipMod";
    static constexpr const char* ReceiveSubscriptionRewardAction = "receiveSubscriptionReward";
    static constexpr const char* HasSubscriptionRewardAction = "hasSubscriptionReward";
    static constexpr const char* PurchaseConsumableAction = "purchaseConsumable";
    static constexpr const char* PurchaseSpecialBulletOfferAction = "purchaseSpecialBulletOffer";
    static constexpr const char* FetchSpecialBulletConfigAction = "fetchSpecialBulletsConfig";
    static constexpr const char* FetchSpecialBulletsInitialInventoryAction = "fetchSpecialBulletsInitialInventory";

    explicit ItemHandler(IMetagameCommunication& communication);

    void PurchaseWeapon(const ItemPurchase& purchase, PurchaseCallback callback = {}) override;
    void EquipWeapon(const std::string& weaponId, SuccessCallback callback = {}) override;
    void UpgradeWeapon(const std::string& weaponId, const ItemPurchase& purchase,
                       WeaponCallback callback = {}) override;
    void ClaimWeaponUpgrade(const std::string& weaponId, const ItemPurchase& purchase, double remainingTimeSeconds,
                            WeaponCallback callback = {}) override;
    void SpeedUpUpgradeDelivery(const store::IBuyable& upgradableItem, bool isWeapon,
                                std::function<void(bool success, double newRemainingTime)> callback = {}) override;

    void PurchaseGear(const ItemPurchase& purchase, SuccessCallback callback = {}) override;
    void EquipGear(const std::string& gearId, SuccessCallback callback = {}) override;
    void UpgradeGear(const ItemPurchase& purchase, GearCallback callback = {}) override;
    void ClaimGearUpgrade(const ItemPurchase& purchase, double remainingTimeSeconds,
                          GearCallback callback = {}) override;
    void EquipTemporaryBoost(const gear::TemporaryBoostData& boost, SuccessCallback callback = {}) override;
    /// Nothing sends it: decals are equipped as temporary boosts.
    void EquipDecal(const gear::DecalData& decal, SuccessCallback callback = {});

    void PurchaseModPack(const std::string& packType, ModPackCallback callback = {});
    /// The callback comes last in these two, as in every other action, so that the mod manager can leave it out.
    void EquipMod(const std::string& modId, int slot, int level, SuccessCallback callback = {});
    void UnequipMod(const std::string& modId, int level, SuccessCallback callback = {});

    void HasSubscriptionReward(
        std::function<void(bool success, bool hasReward, const std::string& rewardType)> callback = {}) override;
    void ReceiveSubscriptionReward(std::function<void(bool success, const SubscriptionReward&)> callback = {}) override;

    void PurchaseConsumable(const ItemPurchase& purchase, SuccessCallback callback = {}) override;
    void PurchaseSpecialBulletOffer(const ItemPurchase& purchase, SuccessCallback callback = {}) override;
    /// Both answer by bullet id.
    void FetchSpecialBulletConfig(
        std::function<void(bool success, const OrderedMap<std::string, JsonValue>&)> callback = {});
    void FetchSpecialBulletsInitialInventory(
        std::function<void(bool success, const OrderedMap<std::string, int>&)> callback = {});

private:
    Ref<IMetagameCommunication> _socketHandler;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{ServerNames::Metagame, handlerName};
};

}  // namespace karvex::metagame
