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
class OneTimeOfferHandler : private metagame::Handler {
public:
    static constexpr std::string_view HandlerName = "oneTimeOfferHandler";
    static constexpr std::string_view RetrieveOffersAction = "retrieveOffers";

    explicit OneTimeOfferHandler(metagame::IMetagameCommunication& communication);

    /// Sends the cards with that type. Cards that cannot be written (a delta that is not a number) send nothing and
    /// answer failure at once.
    void RetrieveOffers(const std::vector<WeaponOfferCard>& offers, std::string_view offerType,
                        OffersCallback callback) const;

    /// A missing delta is sent as 9999, and one beyond the largest float as the largest float.
    static ServerOfferCard ToServerOfferCard(const WeaponOfferCard& card, std::string_view offerType);
};

}  // namespace karvex::offers
