#include "game/analytics/purchase_analytics.h"

#include <string>

#include "base/type_name.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_upgrade.h"
#include "game/store/buyable.h"
#include "game/store/currency.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {
namespace {

template <class T>
bool Is(const store::IBuyable* item) {
    return dynamic_cast<const T*>(item) != nullptr;
}

std::string FeatureNameForItem(const store::IBuyable* item) {
    if (Is<weapons::UpgradablePart>(item) || Is<weapons::WeaponData>(item)) return FeatureNames::PurchaseWeapon;
    if (Is<gear::GearData>(item) || Is<gear::GearUpgrade>(item)) return FeatureNames::PurchaseGear;
    // TODO(store): subscription packs are "Purchase.Subscription", once they exist.
    if (Is<store::StoreItemPackData>(item)) return FeatureNames::PurchaseIap;
    return FeatureNames::PurchaseItem;
}

std::string FeatureActionForItem(const store::IBuyable& item) {
    if (Is<weapons::UpgradablePart>(&item)) return "WeaponUpgrade";
    if (Is<weapons::WeaponData>(&item)) return "WeaponPurchase";
    if (Is<gear::GearData>(&item)) return "GearPurchase";
    if (Is<gear::GearUpgrade>(&item)) return "GearUpgrade";
    // TODO(store): special offers are named after their offer's source.
    return TypeName(typeid(item));
}

void AddCost(const store::IBuyable& item, store::Currency currency) {
    EconomyAnalytics& economy = Analytics::Economy();
    float multiplier = 1;
    switch (currency) {
        case store::Currency::Soft:
            economy.CurrencyVariation(Currencies::Soft, -item.SoftCurrencyCost().value_or(0));
            multiplier = item.SoftCostCurrencyMultiplier();
            break;
        case store::Currency::Hard:
            economy.CurrencyVariation(Currencies::Hard, -item.HardCurrencyCost().value_or(0));
            multiplier = item.HardCostCurrencyMultiplier();
            break;
        case store::Currency::PVP:
            economy.CurrencyVariation(Currencies::Pvp, -item.PVPCurrencyCost().value_or(0));
            multiplier = item.PvPCostCurrencyMultiplier();
            break;
        case store::Currency::Generic: {
            const auto cost = item.GenericCurrencyCost();
            economy.CurrencyVariation(cost && !cost->name.empty() ? cost->name : "none", cost ? -cost->cost : 0);
            break;
        }
        default: break;
    }
    economy.AddCurrencyMultiplierInfo(item.IsAffectedByMultiplier(), multiplier);
}

void AddStoreItem(const store::IBuyable* item, const store::IapReward* reward) {
    EconomyAnalytics& economy = Analytics::Economy();
    if (reward) {
        // TODO(store): add the reward's contents.
    } else if (const auto* weapon = dynamic_cast<const weapons::WeaponData*>(item)) {
        economy.AddWeapon(*weapon);
    } else if (const auto* gear = dynamic_cast<const gear::GearData*>(item)) {
        economy.AddGear(*gear);
    } else if (const auto* part = dynamic_cast<const weapons::UpgradablePart*>(item)) {
        economy.AddWeaponUpgrade(*part);
    } else if (const auto* upgrade = dynamic_cast<const gear::GearUpgrade*>(item)) {
        economy.AddGearUpgrade(*upgrade);
    }
    // TODO(store): consumables, bullet packs and the contents of packs.
}

/// Names the transaction, keeping what its owner has already set.
void NameTransaction(const store::IBuyable* item, std::string_view featureAction, std::string_view costType) {
    Analytics::Economy().Setup(FeatureNameForItem(item), featureAction, Analytics::GetSource(), false);
    Analytics::Economy().SetTransactionCostType(costType, false);
}

}  // namespace

void PurchaseAnalytics::IapImpression(const store::IapId* id, const store::IBuyable* item, int quantity,
                                      std::string_view placement) {
    // TODO(analytics): send the content impression.
}

void PurchaseAnalytics::ItemPurchased(const store::IBuyable& item, store::Currency currency) {
    const bool ownsTransaction = !Analytics::Economy().TransactionInProgress();
    NameTransaction(&item, FeatureActionForItem(item), TransactionCostType::ItemPurchase);
    AddCost(item, currency);
    AddStoreItem(&item, nullptr);
    if (ownsTransaction) Analytics::Economy().EndTransaction();
}

void PurchaseAnalytics::InstantDeliveryPurchased(const store::IBuyable& item, int hardCurrencyCost,
                                                 TimeSpan totalDeliveryTime, TimeSpan remainingDeliveryTime) {
    EconomyAnalytics& economy = Analytics::Economy();
    const bool ownsTransaction = !economy.TransactionInProgress();
    NameTransaction(&item, "Instant" + FeatureActionForItem(item), TransactionCostType::InstantDelivery);
    economy.SetDeliveryTime(totalDeliveryTime, remainingDeliveryTime);
    economy.CurrencyVariation(Currencies::Hard, -static_cast<std::int64_t>(hardCurrencyCost));
    AddStoreItem(&item, nullptr);
    if (ownsTransaction) economy.EndTransaction();
}

void PurchaseAnalytics::ItemRewarded(const store::IBuyable* item, const store::IapReward* reward,
                                     std::optional<std::string_view> featureAction) {
    NameTransaction(item, featureAction.value_or(FeatureActions::CollectedReward), TransactionCostType::ItemReward);
    AddStoreItem(item, reward);
    Analytics::Economy().EndTransaction();
}

void PurchaseAnalytics::ConsumableConsumed() {
    Analytics::Economy().AddConsumablesInventoryUserProperties();
}

void PurchaseAnalytics::FinishPurchase() {
    Analytics::Economy().EndTransaction();
}

}  // namespace karvex::analytics
