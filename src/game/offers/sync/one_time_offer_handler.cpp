#include "game/offers/sync/one_time_offer_handler.h"

#include <cmath>
#include <limits>

namespace karvex::offers {
namespace {

constexpr float MissingDelta = 9999;

// A delta is the distance to the price relative to the balance, so it is infinite for a player who holds none of the
// currency. Such a card is still a card: it goes as the largest float, which the payload can hold. A delta that is no
// number at all cannot be written, and the whole sync fails.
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
    : _socketHandler(&communication) {}

void OneTimeOfferHandler::SendCards(std::vector<ServerOfferCard> cards, std::string_view offerType,
                                    OffersCallback callback) const {
    for (const ServerOfferCard& card : cards) {
        if (!CanBeWritten(card)) {
            if (callback) callback(false, {});
            return;
        }
    }
    const RetrieveOffersRequest request{.offers = std::move(cards), .offerType = std::string(offerType)};
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(RetrieveOffersAction), net::JsonObjectInterfaceAdapter::FromClass(request),
        metagame::TypedAnswer<RetrieveOfferResponse>(
            [callback = std::move(callback)](bool success, const RetrieveOfferResponse& answer) {
                if (callback) callback(success, answer.offers);
            }));
}

ServerOfferCard OneTimeOfferHandler::ServerCard(const std::string& offerId, std::string productId,
                                                std::string_view offerType, std::int32_t discountPercent,
                                                const std::optional<float>& softDelta,
                                                const std::optional<float>& hardDelta) {
    return {.offerId = offerId,
            .productId = std::move(productId),
            .offerType = std::string(offerType),
            .discountPercent = discountPercent,
            .relativeCurrencyDelta = RelativeCurrencyDelta{ToServerDelta(softDelta), ToServerDelta(hardDelta)}};
}

}  // namespace karvex::offers
