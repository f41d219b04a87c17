#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "game/metagame/core/handler.h"
#include "game/offers/sync/offer_card.h"
#include "game/offers/sync/server_offer_card.h"

namespace karvex::offers {

/// Given whether the server accepted the cards, and its version of them.
using OffersCallback = std::function<void(bool success, const std::vector<ServerOfferCard>& serverOffers)>;

/// The game server's handler of the offer cards that the offers choose on the device.
class OneTimeOfferHandler {
public:
    static constexpr std::string_view handlerName = "oneTimeOfferHandler";
    static constexpr std::string_view RetrieveOffersAction = "retrieveOffers";

    /// The records of the exchange, reached through the handler as its own. Its card stays `ServerOfferCard`: here
    /// `OfferCard` names the offers' card template, which the members below take.
    using RelativeCurrencyDelta = offers::RelativeCurrencyDelta;
    using RetrieveOfferResponse = offers::RetrieveOfferResponse;

    explicit OneTimeOfferHandler(metagame::IMetagameCommunication& communication);

    /// Sends the cards with that type, whatever kind of game item they offer. Cards that cannot be written (a delta
    /// that is not a number) send nothing and answer failure at once.
    template <class T>
    void RetrieveOffers(const std::vector<OfferCard<T>>& offers, std::string_view offerType,
                        OffersCallback callback) const {
        std::vector<ServerOfferCard> cards;
        cards.reserve(offers.size());
        for (const OfferCard<T>& card : offers) cards.push_back(ToServerOfferCard(card, offerType));
        SendCards(std::move(cards), offerType, std::move(callback));
    }

    /// A missing delta is sent as 9999, and one beyond the largest float as the largest float.
    template <class T>
    static ServerOfferCard ToServerOfferCard(const OfferCard<T>& card, std::string_view offerType) {
        // A card whose product has gone since it was drawn goes with no product id, which the server confirms as
        // nothing.
        return ServerCard(card.OfferId, card.Product ? card.Product->UniqueId() : std::string(), offerType,
                          card.DiscountInt, card.SoftDelta, card.HardDelta);
    }

private:
    static ServerOfferCard ServerCard(const std::string& offerId, std::string productId, std::string_view offerType,
                                      std::int32_t discountPercent, const std::optional<float>& softDelta,
                                      const std::optional<float>& hardDelta);
    void SendCards(std::vector<ServerOfferCard> cards, std::string_view offerType, OffersCallback callback) const;
    Ref<metagame::IMetagameCommunication> _socketHandler;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{metagame::ServerNames::Metagame, handlerName};
};

}  // namespace karvex::offers
