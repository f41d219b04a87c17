/*
 * Buys an offer's weapon on the device alone and keeps a record of the purchase so that the server
 * can be told later. PurchaseOfflineOffer writes the record, takes the price from the profile and
 * hands over the weapon, in that order. The record is held both in memory and in a net::Cache, and
 * reads prefer memory. SyncTutorialOfflinePurchasedOffer sends the recorded time but leaves the
 * record in place; clearing it is a separate call.
 */
#include "game/economy/performancerewards/offline_tutorial_offer_purchase.h"

#include "base/fields.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/economy/performancerewards/performance_reward_persistence.h"
#include "game/metagame/core/client_getter.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {

void OfflinePurchasedOfferPayload::Describe(Fields& fields) {
    fields("weaponId", weaponId);
    fields("purchasedAt", purchasedAt);
}

OfflinePurchasedOfferCache::OfflinePurchasedOfferCache() : _cache(CacheId) {
    _cache.Load();
}

void OfflinePurchasedOfferCache::SetOfflinePurchasedOffer(const OfflinePurchasedOffer& offer) {
    _offer = offer;
    _cache.AddObject(ObjectId, OfflinePurchasedOfferPayload::ToPayload(offer));
    _cache.Save();
}

// Memory answers first, then the cache as already loaded. Only when that lacks the record is it
// loaded again, which can find one that another object saved after this one was constructed. A
// record found this way is kept in _offer, so later calls skip the cache.
std::optional<OfflinePurchasedOffer> OfflinePurchasedOfferCache::GetOfflinePurchasedOffer() {
    if (_offer) return _offer;
    if (!_cache.HasObjectId(ObjectId)) _cache.Load();
    if (!_cache.HasObjectId(ObjectId)) return std::nullopt;
    const auto payload = _cache.GetObject<OfflinePurchasedOfferPayload>(ObjectId);
    // A stored text that no longer reads as the record counts as no purchase rather than a record without a weapon.
    if (!payload) return std::nullopt;
    _offer = payload->Convert();
    return _offer;
}

void OfflinePurchasedOfferCache::ClearOfflinePurchasedOffer() {
    _cache.Clear();
    // Left set, this copy would still be returned by GetOfflinePurchasedOffer after the cache was
    // emptied.
    _offer.reset();
}

PerformanceRewardOfflineTutorialOfferPurchase::PerformanceRewardOfflineTutorialOfferPurchase()
    : _client(metagame::ClientGetter::DefaultClient(ClientCacheId, metagame::ServerNames::Metagame,
                                                    PerformanceRewardOfferHandler::HandlerName)),
      _sender(std::make_unique<economy::SyncTutorialOfflinePurchasedOffer>(*_client)) {
    _client->SetEnabled(true);
}

PerformanceRewardOfflineTutorialOfferPurchase::~PerformanceRewardOfflineTutorialOfferPurchase() = default;

void PerformanceRewardOfflineTutorialOfferPurchase::PurchaseOfflineOffer(const PerformanceRewardOffer& offer) {
    CreateOfflinePurchasedOffer(offer);
    ApplyOfferWeaponCost(offer);
    GiveOfferWeapon(offer);
}

void PerformanceRewardOfflineTutorialOfferPurchase::CreateOfflinePurchasedOffer(const PerformanceRewardOffer& offer) {
    _cache.SetOfflinePurchasedOffer({offer.WeaponData->UniqueId(), App::DateTime().UtcNow().ToUnixSeconds()});
}

// A weapon without a hard-currency price leaves the balance alone and is still given by the next
// step. With a balance of 500 and a price of 120, the profile is left with 380.
void PerformanceRewardOfflineTutorialOfferPurchase::ApplyOfferWeaponCost(const PerformanceRewardOffer& offer) {
    const std::optional<int> price = offer.WeaponData->HardCurrencyCost();
    if (!price) return;
    App::User().SetHardCurrency(App::User().HardCurrency() - *price);
}

void PerformanceRewardOfflineTutorialOfferPurchase::GiveOfferWeapon(const PerformanceRewardOffer& offer) {
    offer.WeaponData->BuyApply(1);
    App::User().SetSelectedWeapon(offer.WeaponData);
}

void PerformanceRewardOfflineTutorialOfferPurchase::SyncTutorialOfflinePurchasedOffer(
    std::function<void(const SyncOfflinePurchasedOfferResponse&)> onSuccess,
    std::function<void(const net::ErrorResponse&)> onError) {
    // This check also fills the memory copy, so the read further down has a record to dereference.
    // Without one, nothing is sent and onError, if set, runs before this call returns.
    if (!_cache.HasOfflinePurchasedOffer()) {
        if (onError) onError(net::ErrorResponse(NoOfferCode, NoOfferMessage));
        return;
    }
    // The time of the purchase lets the server price it as it was then, such as on a sale that has ended since.
    _sender->Send(SyncOfflinePurchasedOfferRequest{store::WeaponHardCurrencyMultiplier::GetGroupIndex(),
                                                   _cache.GetOfflinePurchasedOffer()->PurchasedAt},
                  std::move(onSuccess), std::move(onError));
}

}  // namespace karvex::economy
