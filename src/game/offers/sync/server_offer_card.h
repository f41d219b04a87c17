#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/metagame/core/payloads.h"

namespace karvex::offers {

/// How far the player's currencies stand from an offer's price, relative to what the player holds.
struct RelativeCurrencyDelta {
    float goldDifference = 0;
    float gemsDifference = 0;

    void Describe(Fields& fields);
};

/// An offer card as the game server knows it, the one-time offer handler's record. It stands outside that handler under
/// a name of its own because the handler's members also take the offers' own card template, named OfferCard.
struct ServerOfferCard {
    std::string offerId;
    /// The offered item's unique id.
    std::string productId;
    std::string offerType;
    std::int32_t discountPercent = 0;
    std::optional<RelativeCurrencyDelta> relativeCurrencyDelta;

    void Describe(Fields& fields);
};

struct RetrieveOffersRequest {
    std::vector<ServerOfferCard> offers;
    std::string offerType;

    void Describe(Fields& fields);
};

struct RetrieveOfferResponse : metagame::BasePayloadResponse {
    std::vector<ServerOfferCard> offers;

    void Describe(Fields& fields);
};

}  // namespace karvex::offers
