/*
 * Carries out what live-ops popups ask of the store: it prices a SKU, says whether offers can be
 * bought, buys one and shows what it gave. A purchase looks the item up by SKU, builds a personal
 * offer around it, tries to bind that offer to a special-offer pack, and hands the store either
 * the pack buyable or the plain item. On success the pending reward is raised through the rewards
 * service before the popup tool is told. ShowBoughtReward is a separate static step that plays the
 * collect popup for the reward it is given.
 */
#include "game/remoteconfig/popup_tool_offer_executor.h"

#include <memory>

#include "base/fields.h"
#include "base/guard.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/remoteconfig/personal_offers_rewards_service.h"
#include "game/store/iap/iap.h"
#include "game/store/items/special_offer_pack_data.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/rewards/iap_reward.h"
#include "game/store/special_offer_data.h"
#include "game/store/store.h"

namespace karvex::liveops {

std::string PopupToolOfferExecutor::GetLocalizedPriceFromSku(const std::string& sku) {
    return App::Store().GetPrice(sku);
}

void PopupToolOfferExecutor::ValidateOffers(const std::vector<std::string>& offerIds,
                                            std::function<void(const std::vector<bool>&)> resultCallback) {
    // The ids are only counted, not looked up. Three offers give three true values while purchases
    // are available and the store is idle, and otherwise an empty vector rather than three false
    // values, so a callback has to check the size before it indexes.
    const bool canPurchase = store::Iap::IsAvailable() && !App::Store().IsBusy();
    const std::vector<bool> valid = canPurchase ? std::vector<bool>(offerIds.size(), true) : std::vector<bool>{};
    if (resultCallback) resultCallback(valid);
}

store::SpecialOfferData PopupToolOfferExecutor::createSpecialOfferForPersonalOffers(const std::string& sku,
                                                                                    const store::IBuyable& /*item*/) {
    store::SpecialOfferData offer;
    offer.IsEnabled = true;
    offer.Source = store::OfferSource::PersonalOffer;
    offer.Type = store::SpecialOfferType::PersonalOffer;
    offer.Contents.gears = {std::string()};
    offer.Contents.weapons = {std::string()};
    offer.Pricing = store::SpecialOfferPricing(std::string(), sku, 0, 0);
    offer.Layout.AvailablePurchases = 1;
    offer.Layout.SpecialOfferLayout = store::SpecialOfferLayout::NewCard;
    offer.Layout.ShowOfferPopup = true;
    return offer;
}

void PopupToolOfferExecutor::BuyOffer(const std::string& offerId, const std::string& sku,
                                      const std::string& offerMetadata, std::function<void(bool)> resultCallback) {
    const Ref<store::IBuyable> item = App::Store().GetItemBySKU(sku);
    if (!item) {
        Log::Debug("Buyable Item with sku: " + sku + " wasn't found!");
        return;
    }
    const store::SpecialOfferData offer = createSpecialOfferForPersonalOffers(sku, *item);
    store::SpecialOfferPackData* pack =
        App::SpecialOfferDependenciesHolder().OfferPackBinder().BindOfferDataWithBuyablePack(&offer);
    // A product that no special-offer pack sells has no pack to bind the offer to, and a pack buyable without one could
    // grant nothing: it is bought as the store's own item of that SKU.
    std::shared_ptr<store::IBuyable> buyable;
    if (pack) {
        buyable = std::make_shared<store::SpecialOfferPackBuyable>(std::string(item->UniqueId()), offer,
                                                                   Ref<store::StoreItemPackData>(pack));
    }
    // The purchase can finish after this method has returned, so the lambda below captures the
    // shared buyable: that keeps the pack buyable alive until the result is delivered.
    store::IBuyable& bought = buyable ? *buyable : *item;
    App::Store().Iap().Buy(bought, quantity, store::PurchaseProcessor::PopupOffers, offerId, offerMetadata,
                           Guard(this, [this, buyable, resultCallback = std::move(resultCallback)](
                                           store::IapBuyResult result, const store::IapReward&) {
                               PurchaseResultCallback(result, resultCallback);
                           }));
}

void PopupToolOfferExecutor::PurchaseResultCallback(store::IapBuyResult result,
                                                    const std::function<void(bool)>& popupToolCallback) {
    Log::Debug("Purchase of popup offer result: {0}", EnumName(result));
    if (result != store::IapBuyResult::Succeeded) return;
    // The reward is raised first and the popup tool hears of the success second. ShowRewards does
    // nothing when no reward is pending, and a missing service is skipped, so neither case keeps
    // the callback from running.
    if (auto* rewards = App::ServicesProvider().GetPersonalOfferRewards()) rewards->ShowRewards();
    if (popupToolCallback) popupToolCallback(true);
}

void PopupToolOfferExecutor::ShowBoughtReward(const store::IapReward& reward) {
    // A purchase that ends where no screen has popups (while a scene loads) shows no thanks for it.
    const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>();
    if (!popups) return;
    // Each Collect call returns the object that the next one is made on, and Play ends the chain,
    // so a further kind of reward has to be added before it.
    economy::CollectRewardsPopupPlayer::Of(*popups)
        .CollectSoftCurrency(reward.Gold)
        .CollectHardCurrency(reward.Gems)
        .CollectPvpCurrency(reward.Tokens)
        .CollectWeaponReward(reward.Weapons, false)
        .CollectGearReward(reward.Gears)
        .Play(localization::Localization::Get("BuyThanksTitle"));
}

void ContentCatalogOfferPayload::Describe(Fields& fields) {
    fields("id", id);
}

ContentCatalogOfferPayload ContentCatalogOfferPayload::FromJson(const std::string& json) {
    // The namespace is spelled out because the bare name would find this member function, which is
    // no template, instead of the free one.
    return karvex::FromJson<ContentCatalogOfferPayload>(JsonValue::Parse(json));
}

}  // namespace karvex::liveops
