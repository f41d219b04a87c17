#pragma once

#include <string>

#include "game/analytics/offer_impression.h"

namespace karvex::store {
class StoreItemPackData;
}

namespace karvex::subscriptions {

/// One sighting of a subscription product in an offer, with its place: the analytics' own impression, filled as a
/// subscription's is.
struct OfferImpression : analytics::OfferImpressionData {
    /// Of a subscription pack on the current screen.
    static OfferImpression Of(const store::StoreItemPackData& pack, bool premiumPlus, const std::string& trigger,
                              int position, analytics::ImpressionKind kind);
    /// Logs "OfferImpression".
    void Send() const { TriggerEvent(); }
    /// Ties the purchase of the product to this sighting, in the analytics' cache of sightings by product.
    void SaveOnGlobalCache() const { analytics::SaveOfferImpressionOnGlobalCache::DoSaveOnGlobalCache(*this); }
};

}  // namespace karvex::subscriptions
