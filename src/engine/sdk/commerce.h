#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/ordered_map.h"
#include "base/signal.h"
#include "engine/sdk/sdk.h"

namespace karvex::sdk {

enum class AdFormat { RewardedVideo, Interstitial };
enum class AdResult { Completed, Skipped, Failed, NotAvailable };

/// A step of an ad's life, as the network reports it.
struct AdEvent {
    enum class Kind { ImpressionData, Opened, Clicked, Rewarded, Closed, LoadFailed, ShowFailed, ShowSucceeded };

    Kind kind = Kind::Opened;
    AdFormat format = AdFormat::RewardedVideo;
    /// Impression data: the ad unit, the network that served it, its instance, the placement and the country.
    std::string adUnit;
    std::string network;
    std::string instanceName;
    std::string placement;
    std::string country;
    /// Clicks and rewards.
    std::string rewardName;
    int rewardAmount = 0;
    /// Failures: the network's text of the error.
    std::string error;
};

/// Who the player is to an advertising network: the segment's name and the figures it may target by.
struct AdSegment {
    std::string name;
    OrderedMap<std::string, std::string> custom;
};

/// An advertising network. Locally no ad is ever ready.
class Ads {
public:
    virtual ~Ads() = default;

    virtual bool IsReady(AdFormat format) const = 0;
    virtual void Show(AdFormat format, std::string_view placement, std::function<void(AdResult)> onClosed) = 0;
    /// Kept for the ads that follow; a new segment replaces the last.
    virtual void SetSegment(const AdSegment& segment) { _segment = segment; }
    const AdSegment& Segment() const { return _segment; }

    /// Raised on the main thread for each step of each ad; a readiness change is raised as `AvailabilityChanged`.
    Signal<const AdEvent&> Events;
    Signal<> AvailabilityChanged;

private:
    AdSegment _segment;
};

struct Product {
    std::string id;
    std::string localizedPrice;
    std::string currencyCode;
    double price = 0;
};

enum class PurchaseStatus { Purchased, Cancelled, Failed, NotAvailable };

struct PurchaseResult {
    PurchaseStatus status = PurchaseStatus::NotAvailable;
    std::string transactionId;
    std::string receipt;
};

/// The platform's shop for real money. Locally it sells nothing, unless the settings switch on its sandbox.
class Purchases {
public:
    virtual ~Purchases() = default;

    virtual bool IsAvailable() const = 0;
    virtual std::optional<Product> FindProduct(std::string_view productId) const = 0;
    virtual void Buy(std::string_view productId, std::function<void(const PurchaseResult&)> onDone) = 0;
};

}  // namespace karvex::sdk
