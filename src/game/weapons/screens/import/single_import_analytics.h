/*
 * Holds what the popup's events need between its opening and its closing: the running order, the
 * new import's name and price, and the last known finish price. Events go out only between
 * SetupContext and ClearContext, since a null order silences them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/enum.h"
#include "framework/analytics/analytics_sender.h"
#include "game/store/currency.h"

namespace karvex::store {
class IBuyable;
class Order;
}  // namespace karvex::store

namespace karvex::weapons {

/// Reports the single-import popup's steps, while it has a running import to report about.
class SingleImportPopupAnalytics : public analytics::AnalyticsSender {
public:
    /// Each is sent under its own name.
    KARVEX_ENUM(Events, SingleImportPopupOpen, SingleImportPopupClosePressed, SingleImportPopupFinishItNowPressed,
                SingleImportPopupFinishItNowAndBuyPressed, SingleImportPopupSucceed, SingleImportPopupFail);

    void SetupContext(std::shared_ptr<store::Order> runningImport, const store::IBuyable& newImport,
                      store::CurrencyType currency);
    // The success event reports the value cached here, so a refresh after delivery could replace
    // the price from before it.
    void RefreshCachedFinishItNowCost();
    // Dropping the order is enough to stop later events; the cached name and costs stay until the
    // next SetupContext.
    void ClearContext() { _pendingImportOrder.reset(); }

    void Open() { SimpleLog(Events::SingleImportPopupOpen); }
    void Close() { SimpleLog(Events::SingleImportPopupClosePressed); }
    void FinishItNowPressed() { SimpleLog(Events::SingleImportPopupFinishItNowPressed); }
    void FinishItNowAndBuyPressed() { SimpleLog(Events::SingleImportPopupFinishItNowAndBuyPressed); }
    void Failed() { SimpleLog(Events::SingleImportPopupFail); }
    void Succeed(bool boughtNewImportToo) { PurchaseLog(boughtNewImportToo); }

private:
    static constexpr std::string_view zeroString = "0";

    analytics::Parameters CommonParameters(bool afterPurchase) const;
    void SimpleLog(Events event);
    void PurchaseLog(bool boughtNewImportToo);

    std::shared_ptr<store::Order> _pendingImportOrder;
    store::CurrencyType _buyCurrencyType = store::CurrencyType::None;
    // Stays -1 when the new import has no price in the chosen currency.
    std::int64_t _buyCost = -1;
    std::string _cachedNewImportName;
    std::int64_t _cachedFinishItNowCost = 0;
};

}  // namespace karvex::weapons
