#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "game/liveops/popup_offers.h"
#include "game/store/buy_result.h"

namespace karvex::store {
class IBuyable;
struct IapReward;
struct SpecialOfferData;
}  // namespace karvex::store

namespace karvex::liveops {

/// Sells the offers of live-ops popups: each is the store's product of its SKU, bought as a personal offer.
class PopupToolOfferExecutor final : public Tracked, public ILiveopsPopupOfferExecutor {
public:
    static constexpr int quantity = 1;

    std::string GetLocalizedPriceFromSku(const std::string& sku) override;
    /// True for each offer while the store can start purchases, else none; at once.
    void ValidateOffers(const std::vector<std::string>& offerIds,
                        std::function<void(const std::vector<bool>&)> resultCallback) override;
    /// A SKU that the store does not sell, and a purchase that fails or waits for its credit, never call back.
    void BuyOffer(const std::string& offerId, const std::string& sku, const std::string& offerMetadata,
                  std::function<void(bool)> resultCallback) override;

    /// The offer that stands for the product of a popup. The store's item of the SKU is the product itself: the offer
    /// names it by the SKU and takes nothing else from it, every other field being fixed.
    static store::SpecialOfferData createSpecialOfferForPersonalOffers(const std::string& sku,
                                                                       const store::IBuyable& item);
    /// Presents what a popup's offer gave, which the store has granted already, as the store's own packs are
    /// presented, over whichever screen is up.
    static void ShowBoughtReward(const store::IapReward& reward);

private:
    void PurchaseResultCallback(store::IapBuyResult result, const std::function<void(bool)>& popupToolCallback);
};

/// The payload of a content catalog's offer: its id. Nothing reads one yet: the popups' offers name their products by
/// SKU, and the popup tool hands no catalog payload to the game.
struct ContentCatalogOfferPayload {
    std::string id;

    void Describe(Fields& fields);
    /// Throws for a text that is not such an object.
    static ContentCatalogOfferPayload FromJson(const std::string& json);
};

}  // namespace karvex::liveops
