/*
 * Buys an option's pack for real money, either directly or through the subscription bundle popup,
 * with one answer handler for both routes. A refusal goes straight to the failure callback. A
 * success first has its rewards presented, then runs the caller's success step, and last offers
 * the post-purchase discount where that is allowed. The steps are asynchronous: what follows the
 * rewards waits in `_afterRewards` until the presenter reports that it is done.
 */
#include "game/store/shortfall/buy_adapter.h"

#include "base/guard.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/iap/iap.h"
#include "game/store/items/pack_tables.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/panel/buy_options.h"
#include "game/store/popups/post_purchase_discount.h"
#include "game/store/rewards/iap_reward.h"
#include "game/store/store.h"

namespace karvex::store::shortfall {

BuyAdapter::BuyAdapter(const Ref<SubscriptionBundlePopup>& subscriptionBundlePopup,
                       const Ref<economy::CollectRewardsPopupPlayer>& collectRewardsPopupPlayer)
    : _subscriptionBundlePopup(subscriptionBundlePopup),
      _collectRewardsPopupPlayer(collectRewardsPopupPlayer),
      _iapPurchaser(&App::Store().Iap()) {}

BuyAdapter::~BuyAdapter() {
    // The presenter can outlive the adapter in the middle of a display, and its event would then
    // call into a destroyed object.
    if (_collectRewardsPopupPlayer) {
        _collectRewardsPopupPlayer->OnDoneDisplayingRewards.Unsubscribe(this, &BuyAdapter::OnDoneDisplayingRewards);
    }
}

void BuyAdapter::Buy(CurrencyType currencyType, const Option& option, PurchaseProcessor purchaseProcessor, Step success,
                     std::function<void(IapBuyResult)> failure) {
    const Ref<StoreItemPackData> pack =
        ItemPackStorage::GetItemPackTable(currencyType).GetStoreItemPackData(option.PackDataUId);
    // The policies offer only packs of the table, so a pack that is not there is nothing that can be bought.
    if (!pack) return;
    const store::PurchaseProcessor processor = ParsePurchaseProcessor(purchaseProcessor);

    // Both routes end here, after `Buy` may have returned. The callbacks are therefore captured by
    // copy, and the handler, which uses `this`, is tied to the adapter through `Guard`.
    const auto onAnswer = Guard(this, [=, this](IapBuyResult result, const IapReward& reward) {
        // Anything but `Succeeded` counts as a failure, and the exact result is passed on so that
        // the caller can tell them apart.
        if (result != IapBuyResult::Succeeded) {
            if (failure) failure(result);
            return;
        }
        // The pack is tested again because the answer can come long after the check at the top.
        const std::string title = pack ? pack->Title() : "";
        // Gems and tokens are neighbouring `int` arguments, so swapping them would compile and
        // present the wrong amounts.
        TriggerCollectRewards(title, reward.Weapons, reward.Gears, reward.TemporaryBoosts, reward.Gold, reward.Gems,
                              reward.Tokens, reward.LootBoxOffer, Guard(this, [=, this] {
                                  if (success) success();
                                  // The discount comes after the caller's success step, so that
                                  // step has finished its work before another popup opens.
                                  if (pack && CanTriggerPostPurchaseDiscount(processor)) {
                                      TriggerPostPurchaseDiscount(*pack, 1);
                                  }
                              }));
    });
    // Nothing is bought yet: this is the purchase as a function, run below or handed to the bundle
    // popup. It captures copies so that it can be called after `Buy` has returned.
    const auto buy = [pack, processor, onAnswer, iap = _iapPurchaser](std::function<void(BuyResult)> result) {
        if (!pack) return;
        iap->Buy(*pack, 1, processor, {}, {}, [onAnswer, result](IapBuyResult answer, const IapReward& reward) {
            // The bundle popup hears the result first, then the flow goes on as after a purchase of its own.
            if (result) result(answer == IapBuyResult::Succeeded ? BuyResult::Succeeded : BuyResult::FailedIap);
            onAnswer(answer, reward);
        });
    };
    if (_subscriptionBundlePopup && SubscriptionBundlePopup::CanShowOffer(pack.Get())) {
        // The bundle stands for the pack's own amount: a first purchase's doubling is the offer's, not the pack's.
        const bool isDoubled = App::FirstIapDoubleClient().CanBeShown();
        // While the first-purchase doubling can be shown, an option of 200 goes to the bundle as
        // 100; otherwise it stays 200.
        const std::int64_t amount = isDoubled ? option.CurrencyAmount / 2 : option.CurrencyAmount;
        // The popup now holds `buy` and runs it itself. Returning here keeps the direct purchase
        // below from starting as well.
        return _subscriptionBundlePopup->ShowPopup(processor, *pack, {}, buy, amount, "");
    }
    // No bundle popup is waiting for the result, so the empty callback is skipped and only
    // `onAnswer` hears it.
    buy({});
}

store::PurchaseProcessor BuyAdapter::ParsePurchaseProcessor(PurchaseProcessor purchaseProcessor) {
    // The two enums share a name but live in different namespaces. Every value other than
    // `NotEnoughCurrency` becomes `Default`, including one added later.
    return purchaseProcessor == PurchaseProcessor::NotEnoughCurrency ? store::PurchaseProcessor::NotEnoughCurrency
                                                                     : store::PurchaseProcessor::Default;
}

// The post-purchase discount is the menus' shared popup, which their root registers once for every seller and which
// is made only on its first use, rather than a popup handed to the adapter.
bool BuyAdapter::CanTriggerPostPurchaseDiscount(store::PurchaseProcessor processor) const {
    return PostPurchaseDiscountManager::Instance() && PostPurchaseDiscountManager::CanShow(processor);
}

void BuyAdapter::TriggerPostPurchaseDiscount(IBuyable& buyable, int quantity) {
    // Looked up again, since this method is public and can be called without
    // `CanTriggerPostPurchaseDiscount`.
    if (const Ref<PostPurchaseDiscountManager> popup = PostPurchaseDiscountManager::Instance()) {
        popup->Show(Ref<IBuyable>(&buyable), quantity, BuyOptions::Iap, 0);
    }
}

void BuyAdapter::TriggerCollectRewards(const std::string& title, const std::vector<std::string>& weapons,
                                       const std::vector<std::string>& gears,
                                       const std::vector<metagame::TemporaryBoostDataOffers>& temporaryBoosts,
                                       std::int64_t gold, int gems, int tokens,
                                       const std::vector<metagame::LootBoxOffer>& lootBoxOffers, Step callback) {
    if (!_collectRewardsPopupPlayer) return;
    // Stored before the display starts, in case the presenter finishes at once. There is room for
    // one step only: a second call before the first is done replaces it.
    _afterRewards = std::move(callback);
    // Removing an earlier subscription first leaves exactly one, however often this is called.
    _collectRewardsPopupPlayer->OnDoneDisplayingRewards.Unsubscribe(this, &BuyAdapter::OnDoneDisplayingRewards);
    _collectRewardsPopupPlayer->OnDoneDisplayingRewards.Subscribe(this, &BuyAdapter::OnDoneDisplayingRewards);
    _collectRewardsPopupPlayer->CollectRewards(title, {.weaponIds = weapons,
                                                       .gearIds = gears,
                                                       .temporaryBoosts = temporaryBoosts,
                                                       .hardCurrency = gems,
                                                       .pvpCurrency = tokens,
                                                       .softCurrency = gold,
                                                       // A pack's loot boxes open in the same sequence, after the rest.
                                                       .lootBoxOffers = lootBoxOffers});
}

void BuyAdapter::OnDoneDisplayingRewards() {
    // The event belongs to the presenter, so without this the adapter would also be called at the
    // end of displays it did not start.
    _collectRewardsPopupPlayer->OnDoneDisplayingRewards.Unsubscribe(this, &BuyAdapter::OnDoneDisplayingRewards);
    // The member is emptied before the step runs. A step that starts another display can then
    // store its own successor, which clearing afterwards would wipe out.
    if (const Step after = std::exchange(_afterRewards, nullptr)) after();
}

}  // namespace karvex::store::shortfall
