#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "game/store/special_offer_data.h"

namespace karvex::achievements {
struct LoginReward;
struct LoginRewardsConfig;
}  // namespace karvex::achievements

namespace karvex::store {
class SpecialOfferPackData;
class SpecialOfferPackBuyable;
}  // namespace karvex::store

namespace karvex::offers {

/// Sells a special offer with the shipped pack of its product: the offer is bound to the pack right before it is
/// bought, and the pack grants it.
class SpecialOfferPackBinder {
public:
    /// Registers the packs with the store. Their products must differ; a repeated one keeps the first pack.
    explicit SpecialOfferPackBinder(std::vector<Ref<store::SpecialOfferPackData>> specialOfferPacks);

    /// The pack of the offer's product, now selling that offer; null when no pack sells the product.
    store::SpecialOfferPackData* BindOfferDataWithBuyablePack(const store::SpecialOfferData* offerData);
    /// The store's card item of the offer, without binding; null, reported, when no pack sells its product.
    std::shared_ptr<store::SpecialOfferPackBuyable> NewSpecialOfferPackBuyable(
        const store::SpecialOfferData* offerData);
    /// The offer that stands for buying a locked login-rewards track.
    static store::SpecialOfferData CreateSpecialOfferForLoginRewards(const achievements::LoginReward& loginReward,
                                                                     const achievements::LoginRewardsConfig& config);

private:
    std::vector<Ref<store::SpecialOfferPackData>> _specialOfferPacks;
    std::map<std::string, Ref<store::SpecialOfferPackData>> _packsBySku;
};

/// Buys special offers for real money and tells who listens.
class SpecialOfferBuyer : public Tracked {
public:
    struct BoughtSpecialOfferInfo {
        std::string Id;
    };
    using ResultCallback = std::function<void(const store::SpecialOfferData& offer, bool success)>;

    explicit SpecialOfferBuyer(SpecialOfferPackBinder& packBinder) : _packBinder(&packBinder) {}

    Signal<const BoughtSpecialOfferInfo&> OnOfferBought;

    /// Nothing happens, not even the callback, when no pack sells the offer's product.
    void BuySpecialOffer(const store::SpecialOfferData& offerData, ResultCallback resultCallback,
                         const std::string& placement);

private:
    SpecialOfferPackBinder* _packBinder;
};

}  // namespace karvex::offers
