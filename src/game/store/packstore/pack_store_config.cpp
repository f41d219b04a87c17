/*
 * Binds the store's switches to their configuration keys and turns the wire form of the shards and
 * tickets switch into the type the game reads; the quoted keys have to match the data, so a field
 * may be renamed only if its string stays.
 */
#include "game/store/packstore/pack_store_config.h"
#include "base/fields.h"

namespace karvex::store {

void PackStoreConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("NumberOfDailyDealsShown", NumberOfDailyDealsShown);
    fields("SplitSubscriptionPanel", SplitSubscriptionPanel);
    fields("ShouldShowPostPurchaseDiscount", ShouldShowPostPurchaseDiscount);
    fields("ChangeDailyDealsForHardCurrency", ChangeDailyDealsForHardCurrency);
    fields("UseVerticalTabButtons", UseVerticalTabButtons);
}

void ShardsAndTicketsInStoreConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
}

ShardsAndTicketsInStoreConfig ShardsAndTicketsInStoreConfigPayload::Convert() const {
    ShardsAndTicketsInStoreConfig config;
    config.Enabled = enabled;
    return config;
}

}  // namespace karvex::store
