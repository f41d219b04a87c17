#pragma once

#include <functional>

#include "base/enum.h"

namespace karvex::store {

KARVEX_ENUM(BuyResult, Succeeded = 1, SucceededDeliveryPending = 2, FailedIap = -1, FailedIapAlreadyOwned = -2,
            FailedNotEnoughCurrency = -3, FailedCurrencyNotAvailable = -4, FailedCantBuyApply = -5,
            FailedWaitingDelivery = -6, FailedIAPNotAvailable = -7, FailedMetagameIsOffline = -8,
            HardCurrencyPurchaseCanceled = -31);

using BuyCallback = std::function<void(BuyResult)>;

inline bool IsSuccess(BuyResult result) {
    return static_cast<int>(result) > 0;
}

/// Which feature started a real-money purchase. The game server hears it with the purchase, for what it grants may
/// differ from the product's own items.
KARVEX_ENUM(PurchaseProcessor, Default = 0, PiggyBank = 1, SpecialOffer = 2, PostPurchaseDiscount = 3, DailyDeals = 4,
            NotEnoughCurrency = 5, LoginRewards = 6, Generic = 7, NewPlayerBundle = 8, PopupOffers = 9,
            BattlePass = 10);

/// How a real-money purchase ended. One that is awaiting credit was paid, and is granted at the next connection.
KARVEX_ENUM(IapBuyResult, Succeeded = 1, Failed = -1, Canceled = -2, NotAvailable = -3, MetagameIsOffline = -4,
            AlreadyInProgress = -5, AwaitingCredit = -6, PurchaseLimit8Years = -16,
            ExceededChinaOneTimePurchaseLimit16Years = -17, ExceededChinaMonthlyPurchaseLimit16Years = -18,
            ExceededChinaOneTimePurchaseLimit18Years = -19, ExceededChinaMonthlyPurchaseLimit18Years = -20);

}  // namespace karvex::store
