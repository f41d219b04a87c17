#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "framework/analytics/analytics_sender.h"
#include "game/store/currency.h"

namespace karvex::store {
class IBuyable;
}

namespace karvex::store::shortfall {

/// Reports each step of one showing of the not-enough-currency popup; every event carries what it was opened with.
class AnalyticsClient : public analytics::AnalyticsSender {
public:
    /// The events of the popup, sent under these names.
    KARVEX_ENUM(Event, NotEnoughCurrencyPopupOpen, NotEnoughCurrencyPopupClosed, NotEnoughCurrencyPopupBuy,
                NotEnoughCurrencyIapSucceed, NotEnoughCurrencyIapFailed);
    /// The popup's slots.
    KARVEX_ENUM(PackType, Left, Center, Right);

    using Offer = Ref<const IBuyable>;
    using Modifier = std::function<void(analytics::Parameters&)>;

    /// The offers are by slot, empty for an empty one. `itemCost` is the price that could not be paid.
    void Open(const Offer& left, const Offer& center, const Offer& right, Currency currency, std::int64_t itemCost,
              bool secondIterShowMin, std::string purchaseProcessor, std::string policyId, bool bestOfferOption);
    void Closed() { BaseLog(Event::NotEnoughCurrencyPopupClosed); }
    void Buy(PackType packType);
    void Succeed() { BaseLog(Event::NotEnoughCurrencyIapSucceed, WithBuyType()); }
    void Failed() { BaseLog(Event::NotEnoughCurrencyIapFailed, WithBuyType()); }

    /// Keeps what the popup opened with, the purchase source then and the player's balance of the currency.
    void SetUp(const Offer& left, const Offer& center, const Offer& right, Currency currency, std::int64_t itemCost,
               bool secondIterShowMin, std::string purchaseProcessor, std::string policyId, bool bestOfferOption);
    /// The parameters that every event carries, then those that `modifier` adds.
    void BaseLog(Event event, const Modifier& modifier = {});

private:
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
    /// The `PackType` name of the last buy.
    std::string _buyType;
    /// This flow never narrows its offers to the cheapest on a second showing.
    bool _isSecondIterationWithOnlyMin = false;
};

using PackType = AnalyticsClient::PackType;

}  // namespace karvex::store::shortfall
