#pragma once

#include <functional>

#include "base/enum.h"
#include "game/ads/rewarded_video_limiter.h"

namespace karvex::ads {

/// Where a rewarded video is offered; the names are the placements of the ads events.
KARVEX_ENUM(VideoLocation, None = 0, FreeDiamondsHome = 1, FreeDiamondsMap = 2, FreeCurrencyShop = 3,
            LevelEndDoubleCoins = 4, PvpArenaEnd = 5, BuyEnergy = 6, NotEnoughEnergy = 7, FreeEnergyPopup = 8,
            VideoGemsBonusPopup = 9, ShootRangeEnter = 10, ShootRangeRetry = 11, SkipMission = 12,
            SpeedUpUpgradeDelivery = 13);

/// Where an interstitial is shown.
KARVEX_ENUM(InterstitialLocation, NoLocation = 0, InterstitialMainPlacement = 1, BuyEnergy = 2);

/// Shows the advertisements.
class IAdsWrapper {
public:
    virtual ~IAdsWrapper() = default;

    /// The ads service has finished starting.
    virtual bool Initialized() const = 0;
    virtual bool PayingUser() const = 0;
    /// A rewarded video is ready to be shown now.
    virtual bool HasAvailableIncentivized() const = 0;

    /// Called, without arguments, whenever the availability of rewarded videos changes.
    virtual const std::function<void()>& OnIncentivizedVideoAvailable() const = 0;
    virtual void SetOnIncentivizedVideoAvailable(std::function<void()> handler) = 0;

    /// When the service is initialised, no rewarded video is running and one is ready, shows it at the location's
    /// placement and later calls `completed` once, on the main thread: true when the reward was earned, false when the
    /// video failed or was skipped. When nothing can be shown it returns without calling back.
    virtual void ShowIncentivizedVideo(VideoLocation location, std::function<void(bool completed)> completed) = 0;
    /// Shows the one-time ad, and answers whether it did.
    virtual bool ShowOneTimeAd() = 0;
};

}  // namespace karvex::ads
