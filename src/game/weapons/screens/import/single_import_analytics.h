#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
    void SetupContext(std::shared_ptr<store::Order> runningImport, const store::IBuyable& newImport,
                      store::CurrencyType currency);
    void RefreshCachedFinishItNowCost();
    void ClearContext() { _pendingImportOrder.reset(); }

    void Open() { SimpleLog("SingleImportPopupOpen"); }
    void Close() { SimpleLog("SingleImportPopupClosePressed"); }
    void FinishItNowPressed() { SimpleLog("SingleImportPopupFinishItNowPressed"); }
    void FinishItNowAndBuyPressed() { SimpleLog("SingleImportPopupFinishItNowAndBuyPressed"); }
    void Failed() { SimpleLog("SingleImportPopupFail"); }
    void Succeed(bool boughtNewImportToo) { PurchaseLog(boughtNewImportToo); }

private:
    analytics::Parameters CommonParameters(bool afterPurchase) const;
    void SimpleLog(std::string_view eventName);
    void PurchaseLog(bool boughtNewImportToo);

    std::shared_ptr<store::Order> _pendingImportOrder;
    store::CurrencyType _buyCurrencyType = store::CurrencyType::None;
    std::int64_t _buyCost = -1;
    std::string _cachedNewImportName;
    std::int64_t _cachedFinishItNowCost = 0;
};

}  // namespace karvex::weapons
