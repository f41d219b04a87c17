#include "game/metagame/sync/server_sync.h"

#include "base/guard.h"
#include "engine/device/preferences.h"
#include "framework/core/time/trusted_clock.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/core/metagame_analytics.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/metagame/sync/unconfirmed_charges.h"
#include "game/offers/offers.h"
#include "game/offers/sale/weapon_sale.h"
#include "game/profile/profile_interfaces.h"
#include "game/store/store.h"
#include "game/weapons/materials/materials_handler.h"
#include "game/weapons/model/speed_up_upgrade_delivery.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::metagame {

namespace {

/// What the item was sold at: a part's own price is already that of its next level when its purchase is reported.
Cost CostOf(const store::IBuyable& item) {
    const store::Prices prices = App::Store().PricesPaidFor(item);
    return {prices.soft.value_or(0), prices.hard.value_or(0), prices.pvp.value_or(0),
            prices.generic.value_or(economy::CurrencyCost())};
}

/// Forgets the purchase's charge if the server has accepted it, and raises the verdict.
template <typename Info>
auto ConfirmingCharge(const ItemPurchase& purchase, const Signal<bool, const std::optional<Info>&>& verdict) {
    return [chargeId = purchase.chargeId, &verdict](bool success, const std::optional<Info>& item) {
        if (success) UnconfirmedCharges::Forget(chargeId);
        verdict(success, item);
    };
}

/// Forgets the purchase's charge if the server has accepted it.
auto ForgettingCharge(const ItemPurchase& purchase) {
    return [chargeId = purchase.chargeId](bool success) {
        if (success) UnconfirmedCharges::Forget(chargeId);
    };
}

}  // namespace

MetagameServerSync::MetagameServerSync(IMetagameEventHub& eventHub, IItemHandler& itemHandler,
                                       PlayerHandler& playerHandler, weapons::MaterialsHandler& materialsHandler,
                                       const profile::IPurchaser& defaultPurchaser)
    : _purchaser(&defaultPurchaser),
      _eventHub(eventHub),
      _itemHandler(itemHandler),
      _playerHandler(playerHandler),
      _materialsHandler(materialsHandler) {
    // The refill is the game's to keep, so a lost report must not refund its price at the next sync.
    _eventHub.EnergyBought.Subscribe(
        this, [this](const store::IBuyable& item, const std::string& type, Currency currency) {
            const Cost paid = CostOf(item);
            const std::optional<std::string> chargeId =
                currency == Currency::Gem     ? UnconfirmedCharges::Keep({.gems = paid.gems})
                : currency == Currency::Token ? UnconfirmedCharges::Keep({.tokens = paid.tokens})
                                              : std::nullopt;
            _playerHandler.BuyEnergy(type, currency, chargeId, [chargeId](bool success) {
                if (success) UnconfirmedCharges::Forget(chargeId);
            });
        });
    _eventHub.WeaponBought.Subscribe(this, &MetagameServerSync::OnWeaponBought);
    // The weapon stays assembled on the device whatever the server answers.
    _eventHub.WeaponAssembled.Subscribe(this,
                                        [this](const std::string& weaponId) { _materialsHandler.Assemble(weaponId); });
    _eventHub.WeaponUpgradeBought.Subscribe(this, &MetagameServerSync::OnWeaponUpgradeBought);
    _eventHub.WeaponUpgradeDelivered.Subscribe(this, &MetagameServerSync::OnWeaponUpgradeDelivered);
    _eventHub.GearBought.Subscribe(this, &MetagameServerSync::OnGearBought);
    _eventHub.GearUpgradeBought.Subscribe(this, &MetagameServerSync::OnGearUpgradeBought);
    _eventHub.GearUpgradeDelivered.Subscribe(this, &MetagameServerSync::OnGearUpgradeDelivered);
    _eventHub.GearEquipped.Subscribe(this,
                                     [this](const gear::GearData& gear) { _itemHandler.EquipGear(gear.UniqueId()); });
    _eventHub.WeaponEquipped.Subscribe(this,
                                       [this](const std::string& weaponId) { _itemHandler.EquipWeapon(weaponId); });

    // The boost is told by its marker kind; only a temporary boost has the unique id that the request names it by.
    const auto equipBoost = [this](auto& marked) {
        if (const auto* boost = dynamic_cast<const gear::TemporaryBoostData*>(&marked))
            _itemHandler.EquipTemporaryBoost(*boost);
    };
    _eventHub.PatternEquipped.Subscribe(this, [equipBoost](gear::IPattern& pattern) { equipBoost(pattern); });
    _eventHub.DecalEquipped.Subscribe(this, [equipBoost](gear::IDecal& decal) { equipBoost(decal); });
    _eventHub.ConsumableBought.Subscribe(this, &MetagameServerSync::OnConsumableBought);
    _eventHub.SpecialBulletOfferBought.Subscribe(this, &MetagameServerSync::OnSpecialBulletOfferBought);
}

void MetagameServerSync::OnSpeedUpUpgradeDeliveryUsed(store::IBuyable& upgradableItem, bool isWeapon) {
    const auto onAnswer = [item = Ref(&upgradableItem)](bool success, double newRemainingTime) {
        if (!success) return;
        Preferences::SetInt(weapons::SpeedUpUpgradeDelivery::PreferenceKey(item->UniqueId()), 0);  // offered once only
        if (const auto order = App::Store().GetPendingOrderForItem(item)) {
            order->SetReadyTime(App::DateTime().UtcNow().AddSeconds(newRemainingTime));
        }
    };
    _itemHandler.SpeedUpUpgradeDelivery(upgradableItem, isWeapon, onAnswer);
}

void MetagameServerSync::OnWeaponBought(weapons::WeaponData& weapon, Currency currency) {
    ItemPurchase purchase =
        NewItemPurchase(weapon.UniqueId(), weapon.DiscounterId(), weapon.AcquisitionRequirementChangerId(),
                        NewCostFilterForIBuyable(weapon, currency));
    if (currency != Currency::None) purchase.chargeId = UnconfirmedCharges::Keep(purchase.cost);
    const auto onAnswer = [this, bought = Ref(&weapon), currency, chargeId = purchase.chargeId, paid = purchase.cost](
                              bool success, const BasePayloadResponse& answer) {
        if (success) UnconfirmedCharges::Forget(chargeId);
        bought->ClearDiscount();
        WeaponBought(success, *bought);
        if (success) return;
        // An answer can come while no App runs (a sync built on its own, the App torn down): the offers are then
        // unknown, which the event reports as not synced.
        const bool synced = App::IsValid() && App::Offers().WeaponSale().IsSynced();
        analytics::Analytics::MetagameAnalytics().WeaponPurchaseFailed(bought->Name(), EnumName(currency), synced);
        if (answer.IsRefusal()) WeaponPurchaseRefused(*bought, paid);
    };
    _itemHandler.PurchaseWeapon(purchase, Guard(this, onAnswer));
}

void MetagameServerSync::OnWeaponUpgradeBought(weapons::UpgradablePart& part, Currency currency) {
    ItemPurchase purchase =
        NewItemPurchase(part.PartName(), part.DiscounterId(), "", NewCostFilterForIBuyable(part, currency));
    if (currency != Currency::None) purchase.chargeId = UnconfirmedCharges::Keep(purchase.cost);
    _itemHandler.UpgradeWeapon(part.Weapon()->UniqueId(), purchase,
                               Guard(this, ConfirmingCharge(purchase, WeaponUpgradeBought)));
}

void MetagameServerSync::OnWeaponUpgradeDelivered(weapons::UpgradablePart& part, Currency currency,
                                                  TimeSpan remaining) {
    ItemPurchase purchase =
        NewItemPurchase(part.PartName(), part.DiscounterId(), "", NewCostFilterForIBuyable(part, currency));
    // The gems of a hurried delivery were taken on the device; until the server confirms the claim, a sync must not
    // refund them. A delivery that ran its full time costs nothing and keeps no charge.
    purchase.chargeId = UnconfirmedCharges::Keep({.gems = App::Store().HurryPriceOfDelivery()});
    _itemHandler.ClaimWeaponUpgrade(part.Weapon()->UniqueId(), purchase, remaining.TotalSeconds(),
                                    Guard(this, ConfirmingCharge(purchase, WeaponUpgradeDelivered)));
}

// Gear, its upgrades, consumables and special bullets are paid on the device as weapons are, so each keeps its charge
// until the server accepts the report, or a lost report would have the next sync refund the price. Unlike weapons,
// which the sync uploads, these live on the server's records alone: the report is kept too and sent again before the
// charge is settled, or the sync would take the price and still take the item away.
void MetagameServerSync::OnGearBought(gear::GearData& gear, Currency currency) {
    ItemPurchase purchase =
        NewItemPurchase(gear.UniqueId(), gear.DiscounterId(), gear.AcquisitionRequirementChangerId(),
                        NewCostFilterForIBuyable(gear, currency));
    if (currency != Currency::None) purchase.chargeId = UnconfirmedCharges::Keep(purchase.cost);
    UnconfirmedCharges::KeepReport(purchase.chargeId, ItemHandler::PurchaseGearAction,
                                   PurchaseOrUpgradeGearRequest{.itemPurchase = purchase}.ToJson());
    _itemHandler.PurchaseGear(
        purchase, Guard(this, [this, bought = Ref(&gear), confirm = ForgettingCharge(purchase)](bool success) {
            confirm(success);
            GearBought(success, *bought);
        }));
}

void MetagameServerSync::OnGearUpgradeBought(gear::GearUpgrade& upgrade, Currency currency) {
    ItemPurchase purchase = NewItemPurchase(upgrade.Data().UniqueId(), upgrade.DiscounterId(), "",
                                            NewCostFilterForIBuyable(upgrade, currency));
    if (currency != Currency::None) purchase.chargeId = UnconfirmedCharges::Keep(purchase.cost);
    UnconfirmedCharges::KeepReport(purchase.chargeId, ItemHandler::UpgradeGearAction,
                                   PurchaseOrUpgradeGearRequest{.itemPurchase = purchase}.ToJson());
    _itemHandler.UpgradeGear(purchase, Guard(this, ConfirmingCharge(purchase, GearUpgradeBought)));
}

void MetagameServerSync::OnGearUpgradeDelivered(gear::GearUpgrade& upgrade, Currency currency, TimeSpan remaining) {
    ItemPurchase purchase = NewItemPurchase(upgrade.Data().UniqueId(), upgrade.DiscounterId(), "",
                                            NewCostFilterForIBuyable(upgrade, currency));
    // As a weapon's: a hurried delivery keeps the gems it cost; one that ran its full time cost nothing.
    purchase.chargeId = UnconfirmedCharges::Keep({.gems = App::Store().HurryPriceOfDelivery()});
    UnconfirmedCharges::KeepReport(
        purchase.chargeId, ItemHandler::ClaimGearUpgradeAction,
        ClaimGearUpgradeRequest{.itemPurchase = purchase, .remainingTimeSeconds = remaining.TotalSeconds()}.ToJson());
    _itemHandler.ClaimGearUpgrade(purchase, remaining.TotalSeconds(),
                                  Guard(this, ConfirmingCharge(purchase, GearUpgradeDelivered)));
}

// The server's answer only confirms the charge: nothing else waits for it.
void MetagameServerSync::OnConsumableBought(store::IConsumableItem& item, Currency currency) {
    ItemPurchase purchase = NewItemPurchase(item.UniqueId(), "", "", NewCostFilterForIBuyable(item, currency));
    if (currency != Currency::None) purchase.chargeId = UnconfirmedCharges::Keep(purchase.cost);
    UnconfirmedCharges::KeepReport(purchase.chargeId, ItemHandler::PurchaseConsumableAction,
                                   PurchaseConsumableRequest{.itemPurchase = purchase}.ToJson());
    _itemHandler.PurchaseConsumable(purchase, Guard(this, ForgettingCharge(purchase)));
}

void MetagameServerSync::OnSpecialBulletOfferBought(store::IBuyable& offer, Currency currency) {
    ItemPurchase purchase = NewItemPurchase("", offer.UniqueId(), "", NewCostFilterForIBuyable(offer, currency));
    if (currency != Currency::None) purchase.chargeId = UnconfirmedCharges::Keep(purchase.cost);
    UnconfirmedCharges::KeepReport(purchase.chargeId, ItemHandler::PurchaseSpecialBulletOfferAction,
                                   PurchaseSpecialBulletOfferRequest{.itemPurchase = purchase}.ToJson());
    _itemHandler.PurchaseSpecialBulletOffer(purchase, Guard(this, ForgettingCharge(purchase)));
}

CostFilter MetagameServerSync::NewCostFilterForIBuyable(const store::IBuyable& item, Currency currency) {
    return {CostOf(item), currency};
}

ItemPurchase MetagameServerSync::NewItemPurchase(std::string itemId, std::string offerId,
                                                 std::string requirementChangerId, const CostFilter& costFilter) const {
    return {
        .itemId = std::move(itemId),
        .offerId = std::move(offerId),
        .requirementChangerId = std::move(requirementChangerId),
        .currencyType = costFilter.currency,
        .cost = costFilter.FilteredCost(),
        .playerGold = _purchaser->SoftCurrency(),
        .playerGems = _purchaser->HardCurrency(),
        .playerTokens = _purchaser->PVPCurrency(),
    };
}

}  // namespace karvex::metagame
