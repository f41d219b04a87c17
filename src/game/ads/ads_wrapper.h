#pragma once

#include <functional>

#include "base/enum.h"

namespace karvex::ads {

// TODO(ads): the other placements.
KARVEX_ENUM(VideoLocation, FreeEnergyPopup = 8);

/// Shows the advertisements.
class IAdsWrapper {
public:
    virtual ~IAdsWrapper() = default;

    virtual bool IsPayingUser() const = 0;
    virtual bool HasRewardedVideo() const = 0;
    virtual void ShowRewardedVideo(VideoLocation location, std::function<void(bool watched)> callback) = 0;
};

/// Never has anything to show.
// TODO(ads): replace it with the wrapper over the providers.
class NoAdsWrapper final : public IAdsWrapper {
public:
    bool IsPayingUser() const override { return false; }
    bool HasRewardedVideo() const override { return false; }
    void ShowRewardedVideo(VideoLocation, std::function<void(bool)> callback) override { callback(false); }
};

/// Bounds how many rewarded videos a player may watch.
// TODO(ads): count them; until then none is offered.
class RewardedVideoLimiter {
public:
    bool HasReachedLifeTimeLimit() const { return true; }
    bool CanWatch() const { return false; }
    void WatchedDefaultEnergy() {}
    void WatchedDiamondGiftOnPvpEnergyPopup() {}
};

}  // namespace karvex::ads
