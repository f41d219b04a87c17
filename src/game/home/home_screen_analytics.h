#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/tracked.h"
#include "framework/analytics/analytics_sender.h"

namespace karvex::home {

/// What the home screen's analytics read of a card.
class ISlotAnalyticsProvider {
public:
    virtual ~ISlotAnalyticsProvider() = default;

    virtual const std::string& SlotID() const = 0;
    virtual bool IsValid() const = 0;
    virtual bool IsUnlocked() const = 0;
    virtual void CheckVisibility() = 0;
    virtual std::int32_t GetCurrentImpressionCount() const = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsConnected() const = 0;
};

/// Reports the home screen once its cards are in place, and each tap on a card.
class HomeScreenAnalytics : public Tracked, private analytics::AnalyticsSender {
public:
    KARVEX_ENUM(HomeScreenAnalyticsEvents, HomeScreenCardClicked, HomeScreenShow);

    /// One card as the reports describe it.
    struct HomeScreenCardData {
        explicit HomeScreenCardData(const ISlotAnalyticsProvider& card);

        /// A JSON object of the six fields, in order.
        std::string ToString() const;

        std::string slotId;
        /// "Locked", "Available" or "Offline".
        std::string status;
        std::int32_t impressions = 0;
        std::string cardSize;
        std::string cardImage;
        bool isVisible = false;
    };

    void LogCardClicked(const HomeScreenCardData& data);
    void HomeScreenShow(const std::vector<HomeScreenCardData>& cards);
};

}  // namespace karvex::home
