#pragma once

#include "base/tracked.h"

namespace karvex::app {

/// Keeps the screen on, or leaves that to the system; it goes back to the system when the remote switch is turned off.
class SleepTimeoutController : public Tracked {
public:
    SleepTimeoutController();
    ~SleepTimeoutController() override;

    static bool IsSleepTimeConfigEnabled();
    static void ApplySleepTimeoutNever();
    static void RestoreSleepTimeout();
};

}  // namespace karvex::app
