#include <algorithm>
#include <limits>

#include "base/errors.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/purchase_analytics.h"
#include "game/app/app.h"
#include "game/economy/currency/currency_service.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap.h"
#include "game/store/rewards/iap_reward_applier.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

using analytics::Analytics;
using analytics::PurchaseAnalytics;

void Report(const BuyCallback& callback, BuyResult result) {
    if (callback) callback(result);
}

bool IsHeldByServer(Currency currency) {
    return currency == Currency::Hard || currency == Currency::PVP || currency == Currency::Generic;
}

/// Takes the price, or all that there is: a payment that the server has accepted may meet a balance that a sync has
/// lowered meanwhile, and a balance is never left below nothing.
void Debit(const IBuyable& item, Currency currency, int quantity) {
    const std::int64_t balance = Store::BalanceFor(item, currency);
    const std::int64_t taken = std::min(TotalCostIn(item, currency, quantity), balance);
    profile::Profile& user = App::User();
    switch (currency) {
        case Currency::Soft: return user.SetSoftCurrency(balance - taken);
        case Currency::Hard: return user.SetHardCurrency(static_cast<int>(balance - taken));
        case Currency::PVP: return user.SetPVPCurrency(static_cast<int>(balance - taken));
        case Currency::Generic:  // the price's own currency, as BalanceFor says why
            return App::ServicesProvider().GetCurrencyService().UpdateAndPersist(
                item.GenericCurrencyCost().value().name, -static_cast<int>(taken));
        case Currency::Iap: return;
    }
}

}  // namespace

class Store::Sale {
public:
    Sale(Store& store, IBuyable& item)
        : _store(store),
          _item(std::exchange(store._itemBeingSold, Ref(&item))),
          _prices(std::exchange(store._pricesBeingPaid, Prices::Of(item))) {}
    ~Sale() {
        _store._itemBeingSold = _item;
        _store._pricesBeingPaid = _prices;
    }
    Sale(const Sale&) = delete;
    Sale& operator=(const Sale&) = delete;

private:
    Store& _store;
    Ref<IBuyable> _item;
    Prices _prices;
};

Prices Prices::Of(const IBuyable& item) {
    return {item.SoftCurrencyCost(), item.HardCurrencyCost(), item.PVPCurrencyCost(), item.GenericCurrencyCost(),
            item.DeliveryTime()};
}

std::int64_t Prices::TotalIn(Currency currency, int quantity) const {
    std::optional<std::int64_t> unit;
    switch (currency) {
        case Currency::Soft: unit = soft; break;
        case Currency::Hard: unit = hard; break;
        case Currency::PVP: unit = pvp; break;
        case Currency::Generic:
            if (generic) unit = generic->cost;
            break;
        case Currency::Iap: break;
    }
    std::int64_t total = 0;  // saturated, as IBuyable::TotalCostIn says why
    if (__builtin_mul_overflow(unit.value_or(0), quantity, &total)) return std::numeric_limits<std::int64_t>::max();
    return total;
}

Prices Store::PricesPaidFor(const IBuyable& item) const {
    return _itemBeingSold.Get() == &item ? _pricesBeingPaid : Prices::Of(item);
}

// A generic price is checked against, and paid from, the currency that it names rather than the one selected in the
// currency service: a currency that changes takes the selection (the top bar and the buy panel follow it), so the
// selected one need not be the price's, and paying from it would charge the player in another currency.
std::int64_t Store::BalanceFor(const IBuyable& storeItem, Currency currency) {
    const profile::Profile& user = App::User();
    switch (currency) {
        case Currency::Soft: return user.SoftCurrency();
        case Currency::Hard: return user.HardCurrency();
        case Currency::PVP: return user.PVPCurrency();
        case Currency::Generic:
            if (const auto price = storeItem.GenericCurrencyCost()) return user.GetGenericCurrency(price->name);
            return 0;
        case Currency::Iap: break;
    }
    return 0;
}

BuyResult Store::CanBuy(const IBuyable* storeItem, Currency currency, int quantity) const {
    if (!storeItem) return BuyResult::FailedCantBuyApply;
    if (!FindItemById(storeItem->UniqueId())) {
        throw ArgumentError("Item not registered:" + storeItem->Name() + " " + storeItem->UniqueId());
    }
    // A quantity below one would pay the player for taking nothing.
    if (quantity < 1 || !storeItem->CanBuyApply(quantity)) return BuyResult::FailedCantBuyApply;
    if (GetPendingOrderForItem(storeItem)) return BuyResult::FailedWaitingDelivery;
    if (const BuyResult payment = CanPay(*storeItem, currency, quantity); !IsSuccess(payment)) return payment;
    return PurchaseHasDeliveryTime(*storeItem, currency) ? BuyResult::SucceededDeliveryPending : BuyResult::Succeeded;
}

BuyResult Store::CanPay(const IBuyable& storeItem, Currency currency, int quantity) const {
    if (currency == Currency::Iap) {
        const IapId* id = storeItem.IapId();
        if (!id) return BuyResult::FailedCurrencyNotAvailable;
        const bool wasBought = std::ranges::count(_iapNonConsumableLog, &storeItem, &Ref<IBuyable>::Get) > 0;
        return wasBought && !id->Subscription() ? BuyResult::FailedIapAlreadyOwned : BuyResult::Succeeded;
    }
    // A weapon without a currency type is sold for real money only, whatever costs it carries.
    const auto* weapon = dynamic_cast<const weapons::WeaponData*>(&storeItem);
    if (weapon && weapon->CurrencyType() == weapons::WeaponCurrencyType::None) {
        return BuyResult::FailedCurrencyNotAvailable;
    }
    if (currency == Currency::PVP && !App::BattleTokensInteractor().ShouldShow()) {
        return BuyResult::FailedCurrencyNotAvailable;
    }
    if (!CostIn(storeItem, currency)) return BuyResult::FailedCurrencyNotAvailable;
    const bool isShort = BalanceFor(storeItem, currency) < TotalCostIn(storeItem, currency, quantity);
    return isShort ? BuyResult::FailedNotEnoughCurrency : BuyResult::Succeeded;
}

bool Store::PurchaseHasDeliveryTime(const IBuyable& storeItem, Currency currency) const {
    return currency != Currency::Hard && currency != Currency::Iap && storeItem.DeliveryTime() != TimeSpan();
}

void Store::Buy(IBuyable* storeItem, const BuyCallback& result, Currency currency, int quantity,
                const std::string& placement) {
    const BuyResult outcome = CanBuy(storeItem, currency, quantity);
    if (!IsSuccess(outcome)) return Report(result, outcome);
    if (IsHeldByServer(currency) && !App::MetagameStatus().IsConnected()) {
        Report(result, BuyResult::FailedMetagameIsOffline);
        return PurchaseFailedMetagameIsOffline(currency);
    }
    if (currency == Currency::Iap) {
        return HandOverToIap(*storeItem, result, quantity, PurchaseProcessor::Default, placement);
    }

    const Sale sale(*this, *storeItem);
    Debit(*storeItem, currency, quantity);
    // The purchase event reports the balances after the change, so an item that holds currency (a pack of coins) is
    // logged once granted. A weapon part's grant raises its level, and the event reports the level being bought, so a
    // part is logged before its grant, which moves no currency.
    const bool logBeforeGrant = dynamic_cast<const weapons::UpgradablePart*>(storeItem) != nullptr;
    if (logBeforeGrant) Analytics::LogNonIapItemPurchased(*storeItem, currency);
    if (outcome == BuyResult::SucceededDeliveryPending) {
        OpenOrder(*storeItem, quantity);
    } else {
        storeItem->BuyApply(quantity);
    }
    if (!logBeforeGrant) Analytics::LogNonIapItemPurchased(*storeItem, currency);
    PurchaseAnalytics::ItemPurchased(*storeItem, currency);
    ItemBought(*storeItem, quantity, currency);
    Report(result, outcome);
    App::SaveGame();
}

// Always true: prices are typed amounts here, so there is no price that cannot be read as one, and SimpleBuy's -4 for
// a failed payment never comes.
bool Store::Pay(IBuyable& storeItem, const BuyCallback& result, Currency currency, int quantity) {
    if (currency == Currency::Iap) {
        HandOverToIap(storeItem, result, quantity, PurchaseProcessor::Default, {});
    } else if (currency != Currency::Generic) {
        Debit(storeItem, currency, quantity);
    }
    return true;
}

void Store::SimpleBuy(IBuyable& storeItem, const BuyCallback& result, Currency currency, int quantity,
                      bool useDefaultItemPurchasedAnalytics) {
    const Sale sale(*this, storeItem);
    Pay(storeItem, result, currency, quantity);
    if (currency != Currency::Iap) {
        storeItem.BuyApply(quantity);
        Analytics::LogNonIapItemPurchased(storeItem, currency);
        if (useDefaultItemPurchasedAnalytics) PurchaseAnalytics::ItemPurchased(storeItem, currency);
        Report(result, BuyResult::Succeeded);
    }
    ItemBought(storeItem, quantity, currency);
}

void Store::BuyApplyReward(IBuyable& storeItem, const IapReward& iapReward) {
    _rewardApplier->ApplyReward(iapReward);
    PurchaseAnalytics::ItemRewarded(&storeItem, &iapReward);
}

void Store::BuyIap(PurchaseProcessor processor, IBuyable& storeItem, const BuyCallback& result, int quantity) {
    const BuyResult outcome = CanBuy(&storeItem, Currency::Iap, quantity);
    if (!IsSuccess(outcome)) return Report(result, outcome);
    HandOverToIap(storeItem, result, quantity, processor, {});
}

void Store::HandOverToIap(IBuyable& storeItem, const BuyCallback& result, int quantity, PurchaseProcessor processor,
                          const std::string& placement) {
    Iap().Buy(storeItem, quantity, processor, {}, placement, [result](IapBuyResult answer, const IapReward&) {
        Report(result, answer == IapBuyResult::Succeeded ? BuyResult::Succeeded : BuyResult::FailedIap);
    });
}

void Store::CompleteIapPurchase(const IapTransaction& transaction, IBuyable* item, const IapReward& reward) {
    if (item && transaction.Id && !transaction.Id->Consumable()) _iapNonConsumableLog.emplace_back(item);
    AddIapPurchaseToHistory(transaction, item);
    if (item) {
        // The economy analytics record what the product granted, under the platform's transaction id, as they record
        // a free pack's reward: without it a real-money grant would leave no economy transaction at all.
        if (!transaction.TransactionId.empty()) Analytics::Economy().SetIapTransactionId(transaction.TransactionId);
        PurchaseAnalytics::ItemRewarded(item, &reward);
        ItemBought(*item, transaction.Quantity, Currency::Iap);
        IapProductTransactionSuccess({.Buyable = *item, .IapReward = reward});
    }
    App::SaveGame();
}

}  // namespace karvex::store
