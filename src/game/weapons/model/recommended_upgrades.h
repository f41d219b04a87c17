#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/signal.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/handlers/item_handler.h"
#include "game/metagame/records/cost.h"
#include "game/store/buy_result.h"
#include "game/store/items/simple_buyable.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::weapons {

struct RecommendedUpgradesConfig;

/// The section as the game server writes it.
struct RecommendedUpgradesConfigPayload : remoteconfig::BaseRemoteConfigPayload<RecommendedUpgradesConfig> {
    bool enabled = false;
    int minRegion = 1;
    int minPrimaryMission = 0;

    /// The defaults of the record, with the three values over them.
    RecommendedUpgradesConfig Convert() const override;
    void Describe(Fields& fields);
};

/// From where in the campaign a weak weapon leads to the offer of a fully upgraded one.
struct RecommendedUpgradesConfig : remoteconfig::BackendConfig<RecommendedUpgradesConfig, "RecommendedUpgradesConfig"> {
    using Payload = RecommendedUpgradesConfigPayload;

    bool Enabled = false;
    int MinRegion = 1;
    /// Counts in `MinRegion` only.
    int MinPrimaryMission = 0;

    /// A delivery with the same three values changes nothing.
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        const auto* other = As<RecommendedUpgradesConfig>(otherRemoteConfig);
        return !other || other->Enabled != Enabled || other->MinRegion != MinRegion ||
               other->MinPrimaryMission != MinPrimaryMission;
    }
};

/// Which weapon is offered, and when.
struct RecommendedWeaponPolicy {
    /// The strongest hard-currency rifle of the player's tier that the player may get; empty when there is none.
    static Ref<WeaponData> Choose();
    static bool ShouldShowNewPopup();
};

/// In hard currency, as it is stored. All zero while the price is unknown.
struct RecommendedUpgradeCost {
    int weaponFullCost = 0;
    int weaponDiscountedCost = 0;
    float weaponDiscount = 0;
};

/// A weapon together with all of its campaign upgrades, at the price the game server set for it.
class UpgradedWeaponBuyable final : public store::SimpleBuyable {
public:
    UpgradedWeaponBuyable(WeaponData& weapon, int hardCurrencyCost);
    /// Names the weapon by its id alone; buying it then has no weapon to grant.
    explicit UpgradedWeaponBuyable(std::string uniqueId);

    std::optional<int> HardCurrencyCost() const override { return _hardCurrencyCost; }
    void BuyApply(int quantity) override;

private:
    Ref<WeaponData> _weaponData;
    int _hardCurrencyCost = 0;
};

using WeaponCostRequest = metagame::ItemPurchaseRequest;
using PurchaseFullWeaponRequest = metagame::ItemPurchaseRequest;

struct WeaponCostResponse : metagame::BasePayloadResponse {
    metagame::Cost originalCost;
    metagame::Cost discountedCost;
    float discount = 0;

    void Describe(Fields& fields);
};

struct PurchaseFullWeaponResponse : metagame::BasePayloadResponse {
    std::string weaponId;
    /// Absent when the server does not say what it charged.
    std::optional<metagame::Cost> cost;

    void Describe(Fields& fields);
};

/// Has the game server price and sell such a weapon.
class RecommendedUpgradesHandler {
public:
    using CostCallback = std::function<void(bool success, WeaponData& weapon, std::optional<RecommendedUpgradeCost>)>;
    using BuyCallback = std::function<void(bool success, WeaponData& weapon, std::optional<metagame::Cost>)>;

    explicit RecommendedUpgradesHandler(metagame::IMetagameCommunication& communication);

    /// No cost is given on a failure.
    void GetWeaponUpgradeCost(WeaponData& weapon, CostCallback callback);
    /// The callback is given what was charged, if the server says.
    void BuyWeapon(const metagame::ItemPurchase& itemPurchase, WeaponData& weapon, BuyCallback callback);

private:
    Ref<metagame::IMetagameCommunication> _socketHandler;
    net::RouteBuilder _routesBuilder{metagame::ServerNames::Metagame, "itemHandler"};
};

/// One presentation of the offer, for the weapon chosen when it is made. A purchase keeps it alive until the server
/// has answered.
class RecommendedUpgradesController : public Tracked,
                                      public std::enable_shared_from_this<RecommendedUpgradesController> {
public:
    using SetDataCallback = std::function<void(WeaponData& weapon, const RecommendedUpgradeCost& cost)>;

    Signal<store::BuyResult> WeaponBought;
    Signal<> MetagameError;

    RecommendedUpgradesController() : _chosenWeapon(RecommendedWeaponPolicy::Choose()) {}

    /// Empty when no rifle fits the player's tier.
    WeaponData* RecommendedWeapon() const { return _chosenWeapon.Get(); }
    bool IsWeaponPremiumOnly() const;
    bool HasEquippedRecommendedWeapon() const;
    /// Whether the server has named a price.
    bool IsSynced() const { return _isSynced; }
    /// What the player pays, in hard currency as stored; 0 while the price is unknown.
    int GetCost() const;
    bool HasEnoughGemsToPurchase(int playerAmount) const;
    /// The callback runs when the price is known or known to be missing: at once while offline.
    void GetUpgradedWeaponCost(SetDataCallback setDataCallback);
    void GetWeaponCost(RecommendedUpgradesHandler::CostCallback callback);
    /// At the server's price, or the one that is shown when there is none.
    store::IBuyable& GetWeaponBuyable(const std::optional<metagame::Cost>& serverCost = std::nullopt);
    void BuyUpgradedWeapon();
    void BuyWeapon(WeaponData& weapon);
    void BuyWeaponCallback(bool success, WeaponData& weapon, const std::optional<metagame::Cost>& serverCost);

private:
    int PriceFor(const std::optional<metagame::Cost>& serverCost) const;

    const Ref<WeaponData> _chosenWeapon;
    /// None before the first answer; a zero price after one that failed.
    std::optional<RecommendedUpgradeCost> _weaponCost;
    bool _isSynced = false;
    std::unique_ptr<UpgradedWeaponBuyable> _buyable;
    /// A second press while the first purchase is on its way would be charged twice by the server.
    bool _isBuying = false;
};

}  // namespace karvex::weapons
