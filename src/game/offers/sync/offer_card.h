#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/guid.h"
#include "base/ref.h"
#include "game/offers/sync/server_offer_card.h"

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::offers {

/// The offer types that the offers send with their cards.
struct OfferTypes {
    static constexpr std::string_view OneTimeOffer = "oneTimeOffer";
    static constexpr std::string_view NewRegionOffer = "newRegionOffer";
    static constexpr std::string_view PvpOneTimeOffer = "pvpOneTimeOffer";
    static constexpr std::string_view ZivazAruOneTimeOfferKey = "zivazAruOneTimeOffer";
    static constexpr std::string_view WeaponInGameOFferKey = "weaponInGameOffer";
    static constexpr std::string_view WeaponSale = "weaponSale";
    static constexpr std::string_view DailyMissionKey = "dailyMission";
};

/// One product offered at a discount. The deltas say how far the player's currency stands from the discounted price,
/// relative to what the player holds; they are absent where they were not computed. The offers hub names it as its
/// own (`Offers::OfferCard`); it is declared here because the headers of every offer kind, which the hub includes,
/// hold cards.
template <class T>
struct OfferCard {
    std::string OfferId;
    /// Only on a card that came from the game server.
    std::string OfferType;
    Ref<T> Product;
    /// Percent: 70 is 70 % off.
    std::int32_t DiscountInt = 0;
    std::optional<float> SoftDelta;
    std::optional<float> HardDelta;
    std::optional<float> PvpCurDelta;

    OfferCard() = default;
    OfferCard(std::string offerId, Ref<T> offered, std::int32_t discount)
        : OfferId(std::move(offerId)), Product(std::move(offered)), DiscountInt(discount) {}
    /// The server's version of a card, for the product that its id names.
    OfferCard(Ref<T> offered, const ServerOfferCard& card)
        : OfferId(card.offerId),
          OfferType(card.offerType),
          Product(std::move(offered)),
          DiscountInt(card.discountPercent) {
        // The server always sends the deltas; an answer without them gives a card without deltas, not a failure.
        if (card.relativeCurrencyDelta) {
            SoftDelta = card.relativeCurrencyDelta->goldDifference;
            HardDelta = card.relativeCurrencyDelta->gemsDifference;
        }
    }

    /// With a fresh id.
    static OfferCard NewOffer(Ref<T> offered, std::int32_t discount) {
        return OfferCard(Guid::New().ToString(), std::move(offered), discount);
    }

    float Discount() const { return static_cast<float>(DiscountInt) / 100; }
};

using WeaponOfferCard = OfferCard<weapons::WeaponData>;

}  // namespace karvex::offers
