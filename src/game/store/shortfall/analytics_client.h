#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/analytics/analytics_sender.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/shortfall/options.h"

namespace karvex::store {
class IBuyable;
}

namespace karvex::store::shortfall {

/// The popup's slots.
KARVEX_ENUM(PackType, Left, Center, Right);

/// Reports each step of one showing of the not-enough-currency popup.
class AnalyticsClient : public analytics::AnalyticsSender {
public:
    /// By slot; null for an empty one.
    using Offers = std::array<const IBuyable*, 3>;

    void Open(const Offers& offers, const ShowNotEnoughCurrencyInfo& info, const FetchOptionsPayload& payload,
              std::string_view policyId);
    void Closed() { BaseLog("NotEnoughCurrencyPopupClosed", false); }
    void Buy(PackType packType);
    void Succeed() { BaseLog("NotEnoughCurrencyIapSucceed", true); }
    void Failed() { BaseLog("NotEnoughCurrencyIapFailed", true); }

private:
    void BaseLog(std::string_view eventName, bool withBuyType);

    analytics::Parameters _opening;
    PackType _buyType = PackType::Center;
};

}  // namespace karvex::store::shortfall
