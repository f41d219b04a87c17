#include "game/offers/sync/one_time_offer_handler.h"

#include <cmath>
#include <limits>

#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
namespace {

constexpr float MissingDelta = 9999;

float ToServerDelta(const std::optional<float>& delta) {
    if (!delta) return MissingDelta;
    return std::min(*delta, std::numeric_limits<float>::max());
}

bool CanBeWritten(const ServerOfferCard& card) {
    const auto& delta = card.relativeCurrencyDelta;
    return !delta || (std::isfinite(delta->goldDifference) && std::isfinite(delta->gemsDifference));
}

}  // namespace

OneTimeOfferHandler::OneTimeOfferHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, HandlerName) {}

void OneTimeOfferHandler::RetrieveOffers(const std::vector<WeaponOfferCard>& offers, std::string_view offerType,
                                         OffersCallback callback) const {
    RetrieveOffersRequest request{.offerType = std::string(offerType)};
    for (const WeaponOfferCard& card : offers) {
        request.offers.push_back(ToServerOfferCard(card, offerType));
        if (!CanBeWritten(request.offers.back())) {
            if (callback) callback(false, {});
            return;
        }
    }
    SendRequest<RetrieveOfferResponse>(
        RetrieveOffersAction, request,
        [callback = std::move(callback)](bool success, const RetrieveOfferResponse& answer) {
            if (callback) callback(success, answer.offers);
        });
}

ServerOfferCard OneTimeOfferHandler::ToServerOfferCard(const WeaponOfferCard& card, std::string_view offerType) {
    return {
        .offerId = card.OfferId,
        .productId = card.Product ? card.Product->UniqueId() : std::string(),
        .offerType = std::string(offerType),
        .discountPercent = card.DiscountInt,
        .relativeCurrencyDelta = RelativeCurrencyDelta{ToServerDelta(card.SoftDelta), ToServerDelta(card.HardDelta)}};
}

}  // namespace karvex::offers
