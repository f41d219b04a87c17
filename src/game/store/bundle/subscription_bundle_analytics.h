/*
 * Declares the sender of the bundle popup's events and the state they share.
 * LogSubscriptionBundleOpen fills the offer fields through SetUp and the other Log methods reuse
 * them, so one object has to serve a whole showing. BaseLog is the common end of every event, and
 * its optional modifier is where an event adds its own parameter.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/enum.h"
#include "framework/analytics/analytics_sender.h"
#include "framework/analytics/parameters.h"
#include "game/store/buy_result.h"
#include "game/store/currency.h"

namespace karvex::store {

/// The bundle popup's own events. Each carries the popup's counters, the purchase source and what was offered.
class SubscriptionBundleAnalytics final : public analytics::AnalyticsSender {
public:
    // BaseLog sends the enumerator's name as the event's name, so renaming one renames the event
    // in the reports.
    KARVEX_ENUM(SubscriptionBundleEvents, SubscriptionBundleOpen = 0, SubscriptionBundleClosePressed = 1,
                SubscriptionBundleContinue = 2, SubscriptionBundleIapSucceed = 3, SubscriptionBundleIapFailed = 4);

    // Preferences keys of the stored counts: a changed text starts the count afresh under a new
    // key.
    static constexpr std::string_view OpenCountKey = "SubscriptionBundlePopupOpenCount";
    static constexpr std::string_view ClosedCountKey = "SubscriptionBundlePopupClosedCount";

    void SetUp(const std::string& bundleSku, const std::string& originalSku, CurrencyType bundleCurrencyType,
               std::int64_t giftAmount, PurchaseProcessor purchaseProcessor);
    void LogSubscriptionBundleOpen(const std::string& bundleSku, const std::string& originalSku,
                                   CurrencyType bundleCurrencyType, std::int64_t giftAmount,
                                   PurchaseProcessor purchaseProcessor);
    void LogSubscriptionBundleClosePressed();
    /// `iapSelected` is the name of the purchase chosen: "Original" or "Bundle".
    void LogSubscriptionBundleContinuePressed(std::string_view iapSelected);
    void LogSubscriptionBundleIapSucceed(std::string_view iapSelected);
    void LogSubscriptionBundleIapFailed(std::string_view iapSelected);

private:
    void BaseLog(SubscriptionBundleEvents eventName, const std::function<void(analytics::Parameters&)>& modifier = {});

    // Enum values are kept as their names, ready to send. Until SetUp runs, the texts are empty
    // and the amount is 0.
    std::string _bundleSkuCode;
    std::string _originalSkuCode;
    std::string _purchaseSource;
    std::string _bundleCurrencyGiftType;
    std::int64_t _bundleCurrencyGiftAmount = 0;
    std::string _currentPurchaseProcessor;
};

}  // namespace karvex::store
