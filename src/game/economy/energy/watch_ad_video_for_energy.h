#pragma once

#include <functional>

#include "base/time_span.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::economy {

/// Who is offered a video for energy. The rule reads the flags in the order everybody, nobody, everybody after one
/// break, non-paying players after one break, and the first that is set decides.
struct WatchAdVideoForEnergyAbTestConfig
    : remoteconfig::ClientConfig<WatchAdVideoForEnergyAbTestConfig, "WatchAdVideoForEnergy"> {
    bool AllUsers = true;
    bool NonPayingUsersOneBreak = false;
    bool AllUsersAfterOneBreak = false;
    bool Disabled = false;

    void Describe(Fields& fields);
};

/// The rules of the energy popups' rewarded video.
class WatchAdVideoForEnergy {
public:
    /// Of playing time after running out of energy, before the variants that wait for a break offer the video.
    static constexpr TimeSpan timeToEnableVideoAd{0, 0, 50};

    static bool ShouldUserHaveVideoAdForEnergyOption();
    /// The player has played on for a while after running out of energy. Once true, it stays so.
    static bool HasUserWaitedVideoBreakOnce();
    static void OnEnergyReachedZero();

    /// The total playing time at which energy last ran out; the largest time span before it ever has.
    static TimeSpan LastEnergyEmptyTotalPlayedTime();
    static void SetLastEnergyEmptyTotalPlayedTime(TimeSpan totalPlayedTime);
    static bool UserWaitedVideoBreakOnceCache();
    static void SetUserWaitedVideoBreakOnceCache(bool hasWaited);

    // The steps that the classic popups and the refill popups' controller take alike, kept here once: whether a
    // video can play now, its request with the view opportunity, and the campaign's unit of energy that it pays.

    /// The ads network has a rewarded video ready and the limiter lets one more be watched.
    static bool IsVideoAvailable();
    /// Logs the view opportunity ("rewardedVideo" at "FreeEnergyPopup") and asks for the video at that placement.
    static void ShowVideo(std::function<void(bool watched)> callback);
    /// One unit of the campaign's energy, even above its maximum, counted by the limiter as the default energy video.
    static void GrantEnergy();
};

}  // namespace karvex::economy
