/*
 * Pairs the members of the offer exchange's records with their field names; a request or response
 * lists cards, and each card may hold a currency delta.
 */
#include "game/offers/sync/server_offer_card.h"

#include "base/fields.h"

namespace karvex::offers {

void RelativeCurrencyDelta::Describe(Fields& fields) {
    fields("goldDifference", goldDifference);
    fields("gemsDifference", gemsDifference);
}

void ServerOfferCard::Describe(Fields& fields) {
    fields("offerId", offerId);
    fields("productId", productId);
    fields("offerType", offerType);
    fields("discountPercent", discountPercent);
    fields("relativeCurrencyDelta", relativeCurrencyDelta);
}

void RetrieveOffersRequest::Describe(Fields& fields) {
    fields("offers", offers);
    fields("offerType", offerType);
}

void RetrieveOfferResponse::Describe(Fields& fields) {
    // The base's own fields go first, then the cards this answer adds.
    BasePayloadResponse::Describe(fields);
    fields("offers", offers);
}

}  // namespace karvex::offers
