#include "game/analytics/purchase_analytics.h"

#include <string>

#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"

namespace karvex::analytics {
namespace {

std::string FeatureNameForItem(const store::IBuyable* item) {
    // TODO(analytics): tell weapons, gear, subscriptions and packs apart.
    return FeatureNames::PurchaseItem;
}

std::string FeatureActionForItem(const store::IBuyable& item) {
    // TODO(analytics): name the item's kind.
    return {};
}

void AddCost(const store::IBuyable& item, store::Currency currency) {
    // TODO(analytics): add the cost and its multiplier to the transaction.
}

void AddStoreItem(const store::IBuyable* item, const store::IapReward* reward) {
    // TODO(analytics): add the contents to the transaction.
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
