/*
 * Builds the analytics record of one subscription product seen in an offer, taking the price tier
 * and product id from the pack's store id and the place, trigger and kind from the caller. It only
 * fills the record: logging it or caching it for a later purchase is a separate call on the
 * result.
 */
#include "game/subscriptions/popup/offer_impression.h"

#include "game/app/app.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex::subscriptions {

OfferImpression OfferImpression::Of(const store::StoreItemPackData& pack, bool premiumPlus, const std::string& trigger,
                                    int position, analytics::ImpressionKind kind) {
    using analytics::OfferImpressionData;
    // A pack may have no store id. The product id is then empty, the price and local price are 0
    // and the currency is empty, with no local price looked up.
    const store::IapId* id = pack.IapId();
    const std::string productId = id ? id->DefaultId() : std::string();
    // The builder yields the base type, so its result is assigned to the base part of this object.
    // That fills it completely, because the derived struct adds methods but no data.
    OfferImpression impression;
    // A product shown without a running game (a preview) is seen on no screen of it.
    static_cast<OfferImpressionData&>(impression) =
        analytics::OfferImpressionBuilder::Create()
            .SetLocation(App::IsValid() ? App::CurrentScreenName() : std::string())
            .SetRevenueType(analytics::RevenueType::Sub)
            .SetSource(analytics::OfferImpressionData::ImpressionSource::Subscription)
            .SetOfferName(premiumPlus ? "Devevar Idad" : "Premium")
            .SetOfferId("")
            .SetSaleMultiplier(0)
            .SetPriceDiscount(0)
            .SetTrigger(trigger)
            .SetPrice(id ? id->ExpectedPriceTier() : 0)
            .SetPriceLocal(productId.empty() ? 0 : OfferImpressionData::ExtractNumberFromLocalPrice(productId))
            .SetCurrencyCodeLocal(productId.empty() ? std::string()
                                                    : OfferImpressionData::ExtractCurrencyFromLocal(productId))
            .SetProductId(productId)
            .SetOfferPosition(position)
            .SetImpressionKind(kind)
            .Build();
    return impression;
}

}  // namespace karvex::subscriptions
