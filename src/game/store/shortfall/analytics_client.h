#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "framework/analytics/analytics_sender.h"
#include "game/store/currency.h"

namespace karvex::store {
class StoreItemPackData;
}

namespace karvex::store::shortfall {

/// The popup's slots.
KARVEX_ENUM(PackType, Left, Center, Right);

/// Reports each step of one showing of the not-enough-currency popup; every event carries what it was opened with.
class AnalyticsClient : public analytics::AnalyticsSender {
public:
    using Offer = Ref<const StoreItemPackData>;

    /// The offers are by slot, empty for an empty one. `itemCost` is the price that could not be paid.
    void Open(const Offer& left, const Offer& center, const Offer& right, Currency currency, std::int64_t itemCost,
              bool secondIterShowMin, std::string purchaseProcessor, std::string policyId, bool bestOfferOption);
    void Closed() { BaseLog("NotEnoughCurrencyPopupClosed"); }
    void Buy(PackType packType);
    void Succeed() { BaseLog("NotEnoughCurrencyIapSucceed", WithBuyType()); }
    void Failed() { BaseLog("NotEnoughCurrencyIapFailed", WithBuyType()); }

private:
    using Modifier = std::function<void(analytics::Parameters&)>;

    void SetUp(const Offer& left, const Offer& center, const Offer& right, Currency currency, std::int64_t itemCost,
               bool secondIterShowMin, std::string purchaseProcessor, std::string policyId, bool bestOfferOption);
    void BaseLog(std::string_view eventName, const Modifier& modifier = {});
    Modifier WithBuyType() const;

    Offer _leftOffer;
    Offer _centerOffer;
    Offer _rightOffer;
    std::string _bufferedSource;
    std::string _notEnoughCurrencyType;
    /// Of the missing currency when the popup opened; -1 for a currency without a balance of its own.
    std::int64_t _userCurrencyAmount = -1;
    std::int64_t _desiredObjectCost = 0;
    std::string _purchaseProcessor;
    std::string _policyId;
    bool _bestOfferOption = false;
    PackType _buyType = PackType::Center;
    /// This flow never narrows its offers to the cheapest on a second showing.
    bool _isSecondIterationWithOnlyMin = false;
};

}  // namespace karvex::store::shortfall
