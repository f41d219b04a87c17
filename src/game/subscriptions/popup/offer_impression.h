#pragma once

#include <string>

namespace karvex::store {
class StoreItemPackData;
}

namespace karvex::subscriptions {

/// One sighting of a subscription product in an offer, with its place, as the analytics report it.
struct OfferImpression {
    std::string location;
    std::string revenueType = "Sub";
    std::string source = "Subscription";
    std::string offerName;
    std::string trigger;
    /// How many times its worth the offer gives: 0 for a plain subscription.
    int saleMultiplier = 0;
    int price = 0;
    double localPrice = 0;
    std::string currencyCode;
    std::string productId;
    int position = 0;
    std::string kind = "Popup";

    /// Of a subscription pack on the current screen.
    static OfferImpression Of(const store::StoreItemPackData& pack, bool premiumPlus, const std::string& trigger,
                              int position, std::string kind);
    void Send() const;
    /// Ties the purchase of the product to this sighting.
    void SaveOnGlobalCache() const;
    /// The sighting that the purchase of a product was tied to, if any.
    static const OfferImpression* Cached(const std::string& productId);
};

}  // namespace karvex::subscriptions
