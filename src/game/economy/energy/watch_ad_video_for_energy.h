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
    static bool ShouldUserHaveVideoAdForEnergyOption();
    /// The player has played on for a while after running out of energy. Once true, it stays so.
    static bool HasUserWaitedVideoBreakOnce();
    static void OnEnergyReachedZero();

    static bool IsVideoAvailable();
    static void ShowVideo(std::function<void(bool watched)> callback);
    /// One unit of the campaign's energy, even above its maximum.
    static void GrantEnergy();
};

}  // namespace karvex::economy
