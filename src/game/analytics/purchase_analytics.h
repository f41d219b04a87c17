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

namespace catalog::purchases::paidcontent {
class ContentImpression;
enum ImpressionKind : int;
enum RevenueType : int;
}  // namespace catalog::purchases::paidcontent

namespace karvex::metagame {
struct LootBoxOffer;
}

namespace karvex::store {
class ConsumableItemData;
class StoreItems;
}  // namespace karvex::store

namespace karvex::analytics {

class EconomyAnalytics;

/// Reports paid content that was shown, and writes store items into economy transactions.
class PurchaseAnalytics {
public:
    /// A store item that has merchandising metadata for its impressions.
    class IPurchaseMetadataProvider {
    public:
        virtual ~IPurchaseMetadataProvider() = default;

        /// Fills the impression's metadata in place, with `SetStructField`, rather than returning a copy: a copied
        /// value sends its fields in no particular order, and the impression keeps them in the order they were set.
        virtual void PurchaseAnalyticsMetadata(google::protobuf::Struct& metadata) const = 0;
    };

    /// Never fails: a problem goes to the monitoring service. An empty placement means the current source.
    static void IapImpression(const store::IapId* id, const store::IBuyable* item, int quantity,
                              std::string_view placement);
    /// Builds the paid-content impression of a product and logs it; throws when there is no product to price.
    static void ContentImpression(const store::IapId* id, const store::IBuyable& item, int quantity,
                                  std::string_view placement);

    /// These two close the transaction only if they opened it.
    static void ItemPurchased(const store::IBuyable& item, store::Currency currency);
    static void InstantDeliveryPurchased(const store::IBuyable& item, int hardCurrencyCost, TimeSpan totalDeliveryTime,
                                         TimeSpan remainingDeliveryTime);
    /// These two always close the transaction. Without a feature action the item is "CollectedReward".
    static void ItemRewarded(const store::IBuyable* item, std::string_view featureAction);
    static void ItemRewarded(const store::IBuyable* item, const store::IapReward* reward = nullptr,
                             std::optional<std::string_view> featureAction = {});

    /// Rebuilds the consumables' inventory properties whole, so the consumable that was used is not read.
    static void ConsumableConsumed(const store::ConsumableItemData& consumable);
    static void FinishPurchase();
    /// The economy builder that the store items are written into: the facade's.
    static analytics::EconomyAnalytics& EconomyAnalytics();

    /// The item's name; "none" without an item or a name.
    static std::string GetProductName(const store::IBuyable* item);
    /// A subscription is paid as one; every other product is a single purchase.
    static catalog::purchases::paidcontent::RevenueType GetRevenueType(const store::IapId& id);
    static catalog::purchases::paidcontent::ImpressionKind ImpressionKind(std::string_view placement);
    /// The product kind of an impression, and the feature action of a store transaction.
    static std::string FeatureActionForItem(const store::IBuyable& item);
    static std::string FeatureNameForItem(const store::IBuyable* item);
    /// The item's merchandising metadata, written into `metadata` as the provider fills it in place; a pack without
    /// any of its own has that of a pack-store card made from it with the offer id. False for anything else, which
    /// has none.
    static bool ItemMetadata(const store::IBuyable* item, const std::optional<std::string>& offerId,
                             google::protobuf::Struct& metadata);
    /// The currencies and items of a store item, into the message's currency map and item list, in the order that
    /// the impression lists them. The message is handed over whole: its map is written through the catalogue's
    /// map helper, which keeps the order of the entries as they are added.
    static void AddPaidContentItems(catalog::purchases::paidcontent::ContentImpression& message,
                                    const store::IBuyable& item);
    /// The supply caches of a special offer as one text: each one's id and amount, and the rewards it holds when the
    /// server has rolled them.
    static std::string LootBoxOfferToAnalytics(const std::vector<metagame::LootBoxOffer>& offers);
    /// What a store item holds, as analytics lists it. With `reward`, what a box or a random pack has just given.
    static store::StoreItems GetItemsForAnalytics(const store::IBuyable* item, bool reward);
    /// What the server says that a real-money purchase granted; ids that name nothing are left out.
    static store::StoreItems GetItemsForAnalytics(const store::IapReward& reward);
    /// The cost paid in the currency, and the multiplier, into the open transaction.
    static void AddCost(const store::IBuyable& item, store::Currency currency);
    /// The item, or the reward it gave, into the open transaction.
    static void AddStoreItem(const store::IBuyable* item, const store::IapReward* reward);
    /// Nothing for absent contents.
    static void AddStoreItemsToEconomy(const store::StoreItems* contents);
};

}  // namespace karvex::analytics
