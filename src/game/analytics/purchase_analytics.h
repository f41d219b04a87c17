#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time_span.h"
#include "game/analytics/reported_types.h"

namespace google::protobuf {
class Struct;
}

namespace karvex::metagame {
struct LootBoxOffer;
}

namespace karvex::analytics {

/// A store item that has merchandising metadata for its impressions.
class IPurchaseMetadataProvider {
public:
    virtual ~IPurchaseMetadataProvider() = default;

    /// Fills the impression's metadata in place, with `SetStructField`, rather than returning a copy: a copied value
    /// sends its fields in no particular order, and the impression keeps them in the order they were set.
    virtual void PurchaseAnalyticsMetadata(google::protobuf::Struct& metadata) const = 0;
};

/// Reports paid content that was shown, and writes store items into economy transactions. Its helpers (the product's
/// name, revenue type and impression kind, the feature name and action of an item, its metadata and contents, and the
/// steps that write them into the transaction) live in its source file, where alone they are called; the economy
/// builder is reached as `Analytics::Economy()`, as everywhere else.
class PurchaseAnalytics {
public:
    using IPurchaseMetadataProvider = analytics::IPurchaseMetadataProvider;

    /// Never fails: a problem goes to the monitoring service. An empty placement means the current source.
    static void IapImpression(const store::IapId* id, const store::IBuyable* item, int quantity,
                              std::string_view placement);

    /// These two close the transaction only if they opened it.
    static void ItemPurchased(const store::IBuyable& item, store::Currency currency);
    static void InstantDeliveryPurchased(const store::IBuyable& item, int hardCurrencyCost, TimeSpan totalDeliveryTime,
                                         TimeSpan remainingDeliveryTime);
    /// Always closes the transaction.
    static void ItemRewarded(const store::IBuyable* item, const store::IapReward* reward = nullptr,
                             std::optional<std::string_view> featureAction = {});

    static void ConsumableConsumed();
    static void FinishPurchase();

    /// The supply caches of a special offer as one text: each one's id and amount, and the rewards it holds when the
    /// server has rolled them.
    static std::string LootBoxOfferToAnalytics(const std::vector<metagame::LootBoxOffer>& offers);
};

}  // namespace karvex::analytics
