#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/store/special_offer_data.h"

namespace karvex::offers {

/// What is done to each special offer as it arrives from the game server, in this order. Three steps with no state
/// of their own, so a namespace of functions rather than a class of static ones.
namespace SpecialOfferRetriever {
/// The gold grows with the player's progress, as every real-money pack's does.
void ApplySoftCurrencyMultiplier(store::SpecialOfferData& offerData);
/// Forces the configured layout; a new card also gets a main offer at once.
void CheckAndApplySpecialOfferLayoutOverride(store::SpecialOfferData& offerData);
/// Puts forward the first weapon, gear, boost, generic currency, loot box or bullet of an offer that names none.
void CheckAndSelectMainOfferForOffersWithoutOne(store::SpecialOfferData& offerData);
}  // namespace SpecialOfferRetriever

/// Tells of special offers synced from elsewhere.
class ISpecialOfferRetriever {
public:
    using SyncCallback = std::function<void()>;

    virtual ~ISpecialOfferRetriever() = default;
    virtual const store::SpecialOfferData* OfferCloserToExpire() const = 0;
    virtual bool HasValidOffer() const = 0;
    /// A callback is known by its owner: two of our function objects cannot be compared, so the owner is what
    /// `UnsubscribeFromSyncEvent` takes.
    virtual void ExecuteWhenOfferSynced(const void* owner, SyncCallback callback) = 0;
    virtual void UnsubscribeFromSyncEvent(const void* owner) = 0;
};

/// The retriever of the game as it ships: it holds no offer and never calls back. The store's own offers come through
/// the store service.
class NullSpecialOfferRetriever final : public ISpecialOfferRetriever {
public:
    /// Nothing in the game would ever set it, so it has no setter and no offer: it is always none.
    const store::SpecialOfferData* OfferCloserToExpire() const override { return nullptr; }
    bool HasValidOffer() const override { return false; }
    void ExecuteWhenOfferSynced(const void*, SyncCallback) override {}
    void UnsubscribeFromSyncEvent(const void*) override {}
    std::vector<store::SpecialOfferData> GetAvailableOffers() const { return {}; }
    std::optional<store::SpecialOfferData> GetOffer(const std::string&) const { return std::nullopt; }
};

}  // namespace karvex::offers
