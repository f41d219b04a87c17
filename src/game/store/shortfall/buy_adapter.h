#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/tracked.h"
#include "game/metagame/records/rewards.h"
#include "game/store/buy_result.h"
#include "game/store/shortfall/options.h"

namespace karvex::economy {
class CollectRewardsPopupPlayer;
}

namespace karvex::store {
class IBuyable;
class Iap;
class SubscriptionBundlePopup;
}  // namespace karvex::store

namespace karvex::store::shortfall {

/// Buys the pack of an option for real money.
class IBuyAdapter {
public:
    using Step = std::function<void()>;

    virtual ~IBuyAdapter() = default;
    /// `success` runs once what was granted has been presented; `failure` hears the platform's refusal.
    virtual void Buy(CurrencyType currencyType, const Option& option, PurchaseProcessor purchaseProcessor, Step success,
                     std::function<void(IapBuyResult)> failure) = 0;
};

/// Offers Premium with a currency gift in place of the pack when it may, presents what the purchase granted, and then
/// offers the post-purchase discount. The discount popup is the menus' shared one. The real-money purchase operation
/// is the store's `Iap` component, taken when the adapter is made.
class BuyAdapter final : public IBuyAdapter, public Tracked {
public:
    BuyAdapter(const Ref<SubscriptionBundlePopup>& subscriptionBundlePopup,
               const Ref<economy::CollectRewardsPopupPlayer>& collectRewardsPopupPlayer);
    ~BuyAdapter() override;

    void Buy(CurrencyType currencyType, const Option& option, PurchaseProcessor purchaseProcessor, Step success,
             std::function<void(IapBuyResult)> failure) override;

    static store::PurchaseProcessor ParsePurchaseProcessor(PurchaseProcessor purchaseProcessor);
    bool CanTriggerPostPurchaseDiscount(store::PurchaseProcessor processor) const;
    void TriggerPostPurchaseDiscount(IBuyable& buyable, int quantity);
    /// Without a presenter nothing happens, and `callback` never runs.
    void TriggerCollectRewards(const std::string& title, const std::vector<std::string>& weapons,
                               const std::vector<std::string>& gears,
                               const std::vector<metagame::TemporaryBoostDataOffers>& temporaryBoosts,
                               std::int64_t gold, int gems, int tokens,
                               const std::vector<metagame::LootBoxOffer>& lootBoxOffers, Step callback);

private:
    void OnDoneDisplayingRewards();

    Ref<SubscriptionBundlePopup> _subscriptionBundlePopup;
    Ref<economy::CollectRewardsPopupPlayer> _collectRewardsPopupPlayer;
    Ref<Iap> _iapPurchaser;
    Step _afterRewards;
};

}  // namespace karvex::store::shortfall
