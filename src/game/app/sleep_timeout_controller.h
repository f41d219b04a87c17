#pragma once

#include "base/tracked.h"

namespace karvex::app {

/// Keeps the screen on, or leaves that to the system; it goes back to the system when the remote switch is turned off.
/// App makes the one controller and hands it out; the screen mode itself is the engine's, for the whole process.
class SleepTimeoutController : public Tracked {
public:
    SleepTimeoutController();
    ~SleepTimeoutController() override;

    bool IsSleepTimeConfigEnabled() const;
    void ApplySleepTimeoutNever();
    void RestoreSleepTimeout();
};

}  // namespace karvex::app
