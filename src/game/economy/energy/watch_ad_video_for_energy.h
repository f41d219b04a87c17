#pragma once

#include <functional>

#include "base/time_span.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::economy {

/// Who is offered a video for energy. The first flag that is set decides, in this order.
struct WatchAdVideoForEnergyAbTestConfig
    : remoteconfig::ClientConfig<WatchAdVideoForEnergyAbTestConfig, "WatchAdVideoForEnergy"> {
    bool AllUsers = true;
    bool Disabled = false;
    bool AllUsersAfterOneBreak = false;
    bool NonPayingUsersOneBreak = false;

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

    static bool IsVideoAvailable();
    static void ShowVideo(std::function<void(bool watched)> callback);
    /// One unit of the campaign's energy, even above its maximum.
    static void GrantEnergy();
};

}  // namespace karvex::economy
