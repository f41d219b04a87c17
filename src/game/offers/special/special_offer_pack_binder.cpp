/*
 * Links special offers from the server to the packs registered with the store, using the product
 * id as the key, and buys them. The constructor registers the packs and builds the map that both
 * lookups read and that does not change afterwards. A purchase binds the offer to its pack, hands
 * the pack to the store, and on the store's answer signals the listeners and calls the caller
 * back. The buyer keeps a plain pointer to the binder, which must therefore outlive it.
 */
#include "game/offers/special/special_offer_pack_binder.h"

#include "base/guard.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/sdk/monitoring.h"
#include "game/achievements/loginrewards/login_rewards_data.h"
#include "game/app/app.h"
#include "game/store/feedback/limited_time_offer_feedback.h"
#include "game/store/iap/iap.h"
#include "game/store/items/special_offer_pack_data.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/store.h"

namespace karvex::offers {

SpecialOfferPackBinder::SpecialOfferPackBinder(std::vector<Ref<store::SpecialOfferPackData>> specialOfferPacks)
    : _specialOfferPacks(std::move(specialOfferPacks)) {
    // The store is given every pack first; the packs are then mapped by their products.
    for (const Ref<store::SpecialOfferPackData>& pack : _specialOfferPacks) {
        if (pack) App::Store().Register(*pack);  // an entry whose pack is missing from the content sells nothing
    }
    for (const Ref<store::SpecialOfferPackData>& pack : _specialOfferPacks) {
        if (!pack) continue;  // as above
        const std::string sku = pack->IapId() ? pack->IapId()->DefaultSku() : std::string();
        // emplace leaves an existing key alone and returns false in second. The repeated pack
        // stays registered with the store, but the lookups below never reach it.
        if (!_packsBySku.emplace(sku, pack).second) {
            Log::Error("Two special offer packs sell {}: the first is kept", sku);
            continue;
        }
        Log::Debug("Special offer pack: {}", sku);
    }
}

store::SpecialOfferPackData* SpecialOfferPackBinder::BindOfferDataWithBuyablePack(
    const store::SpecialOfferData* offerData) {
    if (!offerData) return nullptr;
    const auto found = _packsBySku.find(offerData->Pricing.ProductId());
    if (found == _packsBySku.end()) return nullptr;
    // The bound pack is the one the map holds, not a copy, so two offers of the same product share
    // one object. The caller gets a plain pointer and does not own it.
    found->second->BindSpecialOfferData(*offerData);
    return found->second.Get();
}

std::shared_ptr<store::SpecialOfferPackBuyable> SpecialOfferPackBinder::NewSpecialOfferPackBuyable(
    const store::SpecialOfferData* offerData) {
    if (!offerData) {
        sdk::Get<sdk::Monitoring>().LogMessage("SpecialOfferPackBinder.NewSpecialOfferPackBuyable: OfferData is null",
                                               sdk::Severity::Error);
        return nullptr;
    }
    const auto found = _packsBySku.find(offerData->Pricing.ProductId());
    if (found == _packsBySku.end()) {
        sdk::Get<sdk::Monitoring>().LogMessage(
            "SpecialOfferPackBinder.NewSpecialOfferPackBuyable: could not find the SKU", sdk::Severity::Error,
            {{"product_id", offerData->Pricing.ProductId()}});
        return nullptr;
    }
    // Uses the same lookup as BindOfferDataWithBuyablePack but never calls BindSpecialOfferData,
    // so showing an offer leaves the pack's current binding alone. The offer and the pack are
    // handed to the new object side by side.
    return std::make_shared<store::SpecialOfferPackBuyable>(*offerData,
                                                            Ref<store::StoreItemPackData>(found->second.Get()));
}

// Works from its two arguments alone, without the binder's packs, and is therefore static. The
// offer's Id and main offer are not set here and keep their defaults.
store::SpecialOfferData SpecialOfferPackBinder::CreateSpecialOfferForLoginRewards(
    const achievements::LoginReward& loginReward, const achievements::LoginRewardsConfig& config) {
    store::SpecialOfferData offer;
    offer.Layout.TitleId = config.OfferTitle;
    offer.Layout.ShowValueX = config.ShowValueX;
    offer.Layout.ShowPercent = config.ShowPercent;
    // A single purchase means that BuySpecialOffer takes the offer out of the limited-time
    // feedback after the first success, as 1 passes its test for at most one.
    offer.Layout.AvailablePurchases = 1;
    offer.Layout.SpecialOfferLayout = store::SpecialOfferLayout::NewCard;
    offer.Layout.ShowOfferPopup = true;
    // The login-rewards configuration carries the regular price as text; text that is no number gives no regular
    // price, as a missing one does.
    offer.Pricing = store::SpecialOfferPricing(config.MockProductId, config.ProductId,
                                               TryParseInt(config.MockPrice).value_or(0), 0);
    // A track whose day gives nothing at once puts no currency in the offer.
    if (loginReward.instantReward) {
        // The amounts are copied as the reward gives them; no currency multiplier is applied here.
        offer.Contents.gold = loginReward.instantReward->currency.gold;
        offer.Contents.gems = loginReward.instantReward->currency.gems;
        offer.Contents.tokens = loginReward.instantReward->currency.tokens;
    }
    offer.Contents.gears = {std::string()};
    offer.Contents.weapons = {std::string()};
    offer.IsEnabled = true;
    offer.Source = store::OfferSource::LoginRewards;
    offer.Type = store::SpecialOfferType::SpecialOffer;
    return offer;
}

void SpecialOfferBuyer::BuySpecialOffer(const store::SpecialOfferData& offerData, ResultCallback resultCallback,
                                        const std::string& /*placement*/) {
    // Binding must come before Buy: the store receives the pack and the offer's Id, not the offer
    // itself. Without a pack the method ends here and the callback is never called.
    store::SpecialOfferPackData* pack = _packBinder->BindOfferDataWithBuyablePack(&offerData);
    if (!pack) return;
    // The placement is taken and not used: the purchase goes to the store without one.
    App::Store().Iap().Buy(*pack, 1, store::PurchaseProcessor::SpecialOffer, offerData.Id, "",
                           Guard(this, [this, offerData, resultCallback = std::move(resultCallback)](
                                           store::IapBuyResult result, const store::IapReward&) {
                               // Every result other than Succeeded reaches the caller as a plain
                               // false; the reason is not passed on.
                               const bool success = result == store::IapBuyResult::Succeeded;
                               if (success) {
                                   // On success the listeners are signalled first, then the offer
                                   // may leave the feedback, and the caller's callback comes last.
                                   OnOfferBought(BoughtSpecialOfferInfo{offerData.Id});
                                   // The count is the one captured when the purchase began: an
                                   // offer with 1 purchase is removed, one with 3 stays.
                                   if (offerData.Layout.AvailablePurchases <= 1)
                                       App::LimitedTimeOfferFeedback().RemoveOffer(offerData);
                               }
                               if (resultCallback) resultCallback(offerData, success);
                           }));
}

}  // namespace karvex::offers
