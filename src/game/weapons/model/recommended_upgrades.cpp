/*
 * Offers the player a fully upgraded rifle and carries its purchase through. A policy chooses the
 * weapon and decides whether a popup is due. The controller asks the server for the price through
 * a short-lived handler, stores the answer, and sends the purchase the same way. Once the server
 * accepts, it wraps the weapon in a buyable for the local store, whose BuyApply grants the weapon
 * if needed and maxes its upgrades.
 */
#include "game/weapons/model/recommended_upgrades.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "base/guard.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {
namespace {

// The balances are read when the request is built, so each request carries the player's wallet as
// it stands at that moment.
metagame::ItemPurchase PurchaseOf(const WeaponData& weapon, metagame::Currency currency) {
    const profile::Profile& user = App::User();
    metagame::ItemPurchase purchase;
    purchase.itemId = weapon.UniqueId();
    purchase.currencyType = currency;
    purchase.playerGold = user.SoftCurrency();
    purchase.playerGems = user.HardCurrency();
    purchase.playerTokens = user.PVPCurrency();
    return purchase;
}

}  // namespace

RecommendedUpgradesConfig RecommendedUpgradesConfigPayload::Convert() const {
    RecommendedUpgradesConfig config;
    config.Enabled = enabled;
    config.MinRegion = minRegion;
    config.MinPrimaryMission = minPrimaryMission;
    return config;
}

void RecommendedUpgradesConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("minRegion", minRegion);
    fields("minPrimaryMission", minPrimaryMission);
}

void WeaponCostResponse::Describe(Fields& fields) {
    // The base's own fields belong to the same answer; without this call they would not be
    // described.
    BasePayloadResponse::Describe(fields);
    fields("originalCost", originalCost);
    fields("discountedCost", discountedCost);
    fields("discount", discount);
}

void PurchaseFullWeaponResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("weaponId", weaponId);
    fields("cost", cost);
}

// Filters, sorts by strength, then prefers a weapon the player can get. The result is empty only
// when no weapon passes the filter.
Ref<WeaponData> RecommendedWeaponPolicy::Choose() {
    // A list of its own, so that erasing and sorting leave the profile's weapons as they are.
    std::vector<Ref<WeaponData>> candidates = App::User().AllWeapons();
    // The tier is read once for the whole pass, and both bounds are inclusive: a weapon for tiers
    // 2 to 4 stays for a player at 2, 3 or 4.
    std::erase_if(candidates, [tier = PlayersTier()](const Ref<WeaponData>& weapon) {
        return weapon->WeaponCategory() != Category::DeziveRifle || tier < weapon->MinTier() ||
               tier > weapon->MaxTier() || weapon->CurrencyType() != WeaponCurrencyType::HardWeapon;
    });
    if (candidates.empty()) return nullptr;
    // Strongest first, judged by fully upgraded damage. The sort is stable, so weapons of equal
    // damage keep the profile's order.
    std::ranges::stable_sort(candidates, std::greater(),
                             [](const Ref<WeaponData>& weapon) { return weapon->MaxedParams().Damage(); });
    // An unowned weapon for subscribers is passed over while another will do: with 500 damage for
    // subscribers only and 450 for everyone, the 450 is chosen. If all are unowned and for
    // subscribers only, the strongest is taken.
    const auto obtainable = std::ranges::find_if(
        candidates, [](const Ref<WeaponData>& weapon) { return weapon->Owned() || !weapon->IsSubscriberOnly(); });
    return obtainable != candidates.end() ? *obtainable : candidates.front();
}

bool RecommendedWeaponPolicy::ShouldShowNewPopup() {
    const Ref<WeaponData> recommended = Choose();
    const Ref<WeaponData> selected = App::User().SelectedWeapon();
    const Ref<campaign::LevelData> level = App::SelectedLevel();
    // Without a rifle to offer, a weapon in hand or a mission chosen there is nothing to weigh.
    if (!recommended || !selected || !level) return false;
    if (recommended->Owned() && !recommended->IsSinglePlayerUpgradesMaxedOut()) return false;
    // The weapon in hand is weighed by its fully upgraded numbers, not its present ones, and it
    // must itself be a usable rifle of the offered category.
    return selected->WeaponCategory() == Category::DeziveRifle && !selected->BlockedUseByTier() && level->IsPrimary() &&
           level->IsWeaponEnough(selected->MaxedParams());
}

UpgradedWeaponBuyable::UpgradedWeaponBuyable(WeaponData& weapon, int hardCurrencyCost)
    : SimpleBuyable(weapon.UniqueId(), weapon.Name(), weapon.RawTitle()),
      _weaponData(&weapon),
      _hardCurrencyCost(hardCurrencyCost) {}

UpgradedWeaponBuyable::UpgradedWeaponBuyable(std::string uniqueId) : SimpleBuyable(std::move(uniqueId)) {}

void UpgradedWeaponBuyable::BuyApply(int quantity) {
    // One named by its id alone has no weapon to grant; following the empty reference would throw in the middle of the
    // store's purchase.
    if (!_weaponData) return;
    // A weapon is owned once: buying the upgrades of one already owned (the offer may recommend it once it is
    // maxed) must not count it twice, which the saved profile and the server would then disagree on.
    if (!_weaponData->Owned()) _weaponData->BuyApply(quantity);
    // Runs for a weapon owned before as well as for one just granted, since the upgrades are part
    // of the purchase in both cases.
    _weaponData->MaximizeSinglePlayerUpgrades();
}

RecommendedUpgradesHandler::RecommendedUpgradesHandler(metagame::IMetagameCommunication& communication)
    : _socketHandler(&communication) {}

// The answer's lambda captures the callback and the weapon but not this handler, so the handler
// may be a temporary that is gone when the answer comes.
void RecommendedUpgradesHandler::GetWeaponUpgradeCost(WeaponData& weapon, CostCallback callback) {
    WeaponCostRequest request;
    request.itemPurchase = PurchaseOf(weapon, metagame::Currency::Gold);
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction("retrieveFullUpgradedWeaponCost"),
        net::JsonObjectInterfaceAdapter::FromClass(request),
        metagame::TypedAnswer<WeaponCostResponse>([callback = std::move(callback), shown = Ref<WeaponData>(&weapon)](
                                                      bool success, const WeaponCostResponse& answer) {
            // A weapon unloaded before the answer came (a restart) has no price to
            // take.
            if (!callback || !shown) return;
            // Stays empty when the request fails; the callback still runs, with success false, so
            // that the caller can settle on a fallback.
            std::optional<RecommendedUpgradeCost> cost;
            if (success)
                cost = RecommendedUpgradeCost{answer.originalCost.gems, answer.discountedCost.gems, answer.discount};
            callback(success, *shown, cost);
        }));
}

// The cost is handed on after a failure too, so the receiver must look at success before using it.
void RecommendedUpgradesHandler::BuyWeapon(const metagame::ItemPurchase& itemPurchase, WeaponData& weapon,
                                           BuyCallback callback) {
    PurchaseFullWeaponRequest request;
    request.itemPurchase = itemPurchase;
    _socketHandler->SendRequest(_routesBuilder.RouteForAction("purchaseFullUpgradedWeapon"),
                                net::JsonObjectInterfaceAdapter::FromClass(request),
                                metagame::TypedAnswer<PurchaseFullWeaponResponse>(
                                    [callback = std::move(callback), sold = Ref<WeaponData>(&weapon)](
                                        bool success, const PurchaseFullWeaponResponse& answer) {
                                        // As with the price: a weapon gone meanwhile is told nothing.
                                        if (callback && sold) callback(success, *sold, answer.cost);
                                    }));
}

// A weapon must have been chosen first: this and the price and purchase methods follow the
// reference without a check.
bool RecommendedUpgradesController::IsWeaponPremiumOnly() const {
    return _chosenWeapon->IsSubscriberOnly();
}

bool RecommendedUpgradesController::HasEquippedRecommendedWeapon() const {
    return App::User().SelectedWeapon() == _chosenWeapon;
}

// Reads 0 until a price has been stored, so 0 alone does not mean that the offer is free.
int RecommendedUpgradesController::GetCost() const {
    return _weaponCost ? _weaponCost->weaponDiscountedCost : 0;
}

// False for any balance until a price has been stored. An exact match is enough: 300 gems buy an
// offer of 300.
bool RecommendedUpgradesController::HasEnoughGemsToPurchase(int playerAmount) const {
    return _weaponCost && playerAmount >= _weaponCost->weaponDiscountedCost;
}

// When connected, the callback runs with the server's answer; when offline, it runs before this
// method returns. Callers must be ready for both.
void RecommendedUpgradesController::GetUpgradedWeaponCost(SetDataCallback setDataCallback) {
    if (App::MetagameStatus().IsConnected()) {
        GetWeaponCost(Guard(this, [this, setDataCallback = std::move(setDataCallback)](
                                      bool success, WeaponData& weapon, std::optional<RecommendedUpgradeCost> cost) {
            _isSynced = success;
            // A failed request, or an answer without a cost, stores a default cost. The optional
            // is therefore filled on every path before it is dereferenced for the callback.
            _weaponCost = success && cost ? *cost : RecommendedUpgradeCost();
            if (setDataCallback) setDataCallback(weapon, *_weaponCost);
        }));
        return;
    }
    _isSynced = false;
    _weaponCost = RecommendedUpgradeCost();
    if (setDataCallback) setDataCallback(*_chosenWeapon, *_weaponCost);
}

void RecommendedUpgradesController::GetWeaponCost(RecommendedUpgradesHandler::CostCallback callback) {
    RecommendedUpgradesHandler(App::MetagameCommunication()).GetWeaponUpgradeCost(*_chosenWeapon, std::move(callback));
}

// The price in the purchase answer wins over the one fetched earlier: if 300 was stored and the
// server answers 250, 250 is used.
int RecommendedUpgradesController::PriceFor(const std::optional<metagame::Cost>& serverCost) const {
    return serverCost ? serverCost->gems : GetCost();
}

store::IBuyable& RecommendedUpgradesController::GetWeaponBuyable(const std::optional<metagame::Cost>& serverCost) {
    // The controller owns the buyable. Each call replaces the previous one, so a reference from an
    // earlier call is dangling afterwards.
    _buyable = std::make_unique<UpgradedWeaponBuyable>(*_chosenWeapon, PriceFor(serverCost));
    return *_buyable;
}

void RecommendedUpgradesController::BuyUpgradedWeapon() {
    BuyWeapon(*_chosenWeapon);
}

void RecommendedUpgradesController::BuyWeapon(WeaponData& weapon) {
    // Tests and sets the flag in one step, so a second tap while a purchase is pending sends no
    // second request. BuyWeaponCallback clears it.
    if (std::exchange(_isBuying, true)) return;
    // The lambda holds a shared pointer to the controller, which keeps it alive until the answer
    // arrives. The controller must therefore already be owned by a shared pointer.
    RecommendedUpgradesHandler(App::MetagameCommunication())
        .BuyWeapon(PurchaseOf(weapon, metagame::Currency::Gem), weapon,
                   [self = shared_from_this()](bool success, WeaponData& bought, std::optional<metagame::Cost> cost) {
                       self->BuyWeaponCallback(success, bought, cost);
                   });
}

void RecommendedUpgradesController::BuyWeaponCallback(bool success, WeaponData& /*weapon*/,
                                                      const std::optional<metagame::Cost>& serverCost) {
    // Cleared before the outcome is looked at, so that the player can try again after a failure.
    _isBuying = false;
    // A purchase that the server refused stops here and never reaches the local store, so no
    // weapon or upgrade is granted for it.
    if (!success) {
        MetagameError();
        return;
    }
    // The offer's own weapon, which is what the server was sold.
    UpgradedWeaponBuyable paid(*_chosenWeapon, PriceFor(serverCost));
    App::Store().SimpleBuy(
        paid, [this](store::BuyResult result) { WeaponBought(result); }, store::Currency::Hard, 1, true);
}

}  // namespace karvex::weapons
