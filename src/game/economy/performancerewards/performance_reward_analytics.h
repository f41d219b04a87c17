#pragma once

#include <functional>

#include "base/enum.h"
#include "framework/analytics/analytics_sender.h"

namespace karvex::economy {

struct PerformanceRewardOffer;

/// The analytics of performance-reward offers. Amounts are the stored ones, not those shown.
class PerformanceRewardAnalytics : public analytics::AnalyticsSender {
public:
    /// The name sent is the value's.
    KARVEX_ENUM(Event, PerformanceRewardShowOfferOnPopup = 0, PerformanceRewardShowOfferOnArsenal = 1,
                PerformanceRewardBuyOffer = 2, PerformanceRewardRefuseOfferOnPopup = 3,
                PerformanceRewardReplacingOffer = 4);
    /// Where a purchase started.
    KARVEX_ENUM(Source, Popup = 0, Arsenal = 1);

    void Log(const PerformanceRewardOffer& offer, Event analyticsEvent,
             const std::function<void(analytics::Parameters&)>& eventParamsModifier = {});
    void LogShowOnPopup(const PerformanceRewardOffer& offer);
    void LogShowOnArsenal(const PerformanceRewardOffer& offer);
    void LogBuyOffer(const PerformanceRewardOffer& offer, Source source);
    void LogRefuseOnPopup(const PerformanceRewardOffer& offer);
    void LogReplacingOffer(const PerformanceRewardOffer& offer);
};

}  // namespace karvex::economy
