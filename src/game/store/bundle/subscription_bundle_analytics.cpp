/*
 * Builds and sends the bundle popup's events, all through BaseLog, which joins two stored counters
 * with a snapshot of the offer. LogSubscriptionBundleOpen has to come first in each showing: it
 * takes that snapshot through SetUp, and the close, continue and result events then repeat it. The
 * counters live in Preferences rather than in the object, so they carry on when the popup makes a
 * new sender.
 */
#include "game/store/bundle/subscription_bundle_analytics.h"

#include "engine/device/preferences.h"
#include "game/analytics/analytics.h"

namespace karvex::store {

namespace {

void AddOne(std::string_view key) {
    Preferences::SetInt(key, Preferences::GetInt(key) + 1);
}

}  // namespace

void SubscriptionBundleAnalytics::SetUp(const std::string& bundleSku, const std::string& originalSku,
                                        CurrencyType bundleCurrencyType, std::int64_t giftAmount,
                                        PurchaseProcessor purchaseProcessor) {
    _bundleSkuCode = bundleSku;
    _originalSkuCode = originalSku;
    _bundleCurrencyGiftType = EnumName(bundleCurrencyType);
    _bundleCurrencyGiftAmount = giftAmount;
    _currentPurchaseProcessor = EnumName(purchaseProcessor);
    // Read once per opening: a source that changes while the popup is up does not alter its later
    // events. No source is sent as an empty string.
    _purchaseSource = analytics::Analytics::GetPurchaseSource().value_or("");
}

void SubscriptionBundleAnalytics::LogSubscriptionBundleOpen(const std::string& bundleSku,
                                                            const std::string& originalSku,
                                                            CurrencyType bundleCurrencyType, std::int64_t giftAmount,
                                                            PurchaseProcessor purchaseProcessor) {
    SetUp(bundleSku, originalSku, bundleCurrencyType, giftAmount, purchaseProcessor);
    // Before BaseLog, which reads the counter back: with 2 stored, this opening is sent with
    // popupOpenCount 3.
    AddOne(OpenCountKey);
    StartInteraction();
    BaseLog(SubscriptionBundleEvents::SubscriptionBundleOpen);
}

void SubscriptionBundleAnalytics::LogSubscriptionBundleClosePressed() {
    // Counts presses of the close button; a popup that dismisses itself after a purchase leaves
    // the number alone.
    AddOne(ClosedCountKey);
    BaseLog(SubscriptionBundleEvents::SubscriptionBundleClosePressed);
}

void SubscriptionBundleAnalytics::LogSubscriptionBundleContinuePressed(std::string_view iapSelected) {
    // BaseLog runs the lambda before it returns, so the captured view need not outlive this call.
    BaseLog(SubscriptionBundleEvents::SubscriptionBundleContinue,
            [iapSelected](analytics::Parameters& parameters) { parameters["iapSelected"] = iapSelected; });
}

void SubscriptionBundleAnalytics::LogSubscriptionBundleIapSucceed(std::string_view iapSelected) {
    BaseLog(SubscriptionBundleEvents::SubscriptionBundleIapSucceed,
            [iapSelected](analytics::Parameters& parameters) { parameters["iapSelected"] = iapSelected; });
}

void SubscriptionBundleAnalytics::LogSubscriptionBundleIapFailed(std::string_view iapSelected) {
    BaseLog(SubscriptionBundleEvents::SubscriptionBundleIapFailed,
            [iapSelected](analytics::Parameters& parameters) { parameters["iapSelected"] = iapSelected; });
}

void SubscriptionBundleAnalytics::BaseLog(SubscriptionBundleEvents eventName,
                                          const std::function<void(analytics::Parameters&)>& modifier) {
    analytics::Parameters parameters{{"popupOpenCount", Preferences::GetInt(OpenCountKey)},
                                     {"popupClosedCount", Preferences::GetInt(ClosedCountKey)},
                                     {"source", _purchaseSource},
                                     {"bundleSkuCode", _bundleSkuCode},
                                     {"originalSkuCode", _originalSkuCode},
                                     {"bundleCurrencyGiftType", _bundleCurrencyGiftType},
                                     {"bundleCurrencyGiftAmount", _bundleCurrencyGiftAmount},
                                     {"purchaseProcessor", _currentPurchaseProcessor}};
    // Runs after the shared parameters are in place, so a modifier can add a key or overwrite one
    // of them. The default is an empty function, and calling that would throw.
    if (modifier) modifier(parameters);
    LogEvent(EnumName(eventName), std::move(parameters), false);
}

}  // namespace karvex::store
