#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "base/signal.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/records/cost.h"
#include "game/store/buy_result.h"
#include "game/store/items/simple_buyable.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::weapons {

/// From where in the campaign a weak weapon leads to the offer of a fully upgraded one. Like every section of the game
/// server's configuration it is known by its member in the server's answer, read straight into this record through
/// `Describe` (no separate wire record), and compared whole for a change.
struct RecommendedUpgradesConfig : remoteconfig::BackendConfig<RecommendedUpgradesConfig, "recommendedUpgrades"> {
    bool Enabled = false;
    int MinRegion = 1;
    /// Counts in `MinRegion` only.
    int MinPrimaryMission = 0;

    void Describe(Fields& fields);
};

/// Which weapon is offered, and when.
struct RecommendedWeaponPolicy {
    /// The strongest hard-currency rifle of the player's tier that the player may get; empty when there is none.
    static Ref<WeaponData> Choose();
    /// The popup factory's gate, kept beside the other rule so that both read the campaign in one place.
    static bool IsNewPopupAllowed();
    static bool ShouldShowNewPopup();
};

/// In hard currency, as it is stored. All zero while the price is unknown.
struct RecommendedUpgradeCost {
    int weaponFullCost = 0;
    int weaponDiscountedCost = 0;
    float weaponDiscount = 0;
};

/// A weapon together with all of its campaign upgrades. Always built from its weapon: one named by its id alone
/// would have nothing to apply when bought.
class UpgradedWeaponBuyable final : public store::SimpleBuyable {
public:
    UpgradedWeaponBuyable(WeaponData& weapon, int hardCurrencyCost);

    void BuyApply(int quantity) override;

private:
    Ref<WeaponData> _weaponData;
};

/// Has the game server price and sell such a weapon. The request bodies are written in place as the "itemPurchase"
/// object, and the callbacks carry the price (or what was charged) rather than the weapon, which the caller holds.
class RecommendedUpgradesHandler : private metagame::Handler {
public:
    explicit RecommendedUpgradesHandler(metagame::IMetagameCommunication& communication);

    void GetWeaponUpgradeCost(const WeaponData& weapon,
                              std::function<void(std::optional<RecommendedUpgradeCost>)> callback);
    /// The callback is given what was charged, if the server says.
    void BuyWeapon(const WeaponData& weapon, std::function<void(bool success, std::optional<metagame::Cost>)> callback);
};

/// One presentation of the offer. A purchase keeps it alive until the server has answered.
class RecommendedUpgradesController : public Tracked,
                                      public std::enable_shared_from_this<RecommendedUpgradesController> {
public:
    Signal<store::BuyResult> WeaponBought;
    Signal<> MetagameError;

    explicit RecommendedUpgradesController(WeaponData& weapon) : _chosenWeapon(&weapon) {}

    WeaponData& RecommendedWeapon() const { return *_chosenWeapon; }
    bool IsWeaponPremiumOnly() const;
    bool HasEquippedRecommendedWeapon() const;
    /// Whether the server has named a price.
    bool IsSynced() const { return _weaponCost.has_value(); }
    RecommendedUpgradeCost Cost() const { return _weaponCost.value_or(RecommendedUpgradeCost()); }
    /// What the player pays, in hard currency as stored; 0 while the price is unknown.
    int GetCost() const { return Cost().weaponDiscountedCost; }
    bool HasEnoughGemsToPurchase(int playerAmount) const;
    /// The callback runs when `Cost` is up to date: at once while offline. It asks the server itself, so there is
    /// no separate step for the request.
    void GetUpgradedWeaponCost(std::function<void()> onAnswer);
    /// At the price that is shown.
    store::IBuyable& GetWeaponBuyable();
    void BuyUpgradedWeapon();

private:
    void BuyWeaponCallback(bool success, const std::optional<metagame::Cost>& serverCost);

    Ref<WeaponData> _chosenWeapon;
    std::optional<RecommendedUpgradeCost> _weaponCost;
    std::unique_ptr<UpgradedWeaponBuyable> _buyable;
    /// A second press while the first purchase is on its way would be charged twice by the server.
    bool _isBuying = false;
};

}  // namespace karvex::weapons
