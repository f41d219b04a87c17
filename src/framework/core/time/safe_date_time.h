#pragma once

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"

namespace karvex::core {

class SyncedClock;

/// The platform layer's network clock: like AppDateTime, with preferences of its own. Its sources report their
/// failures through OnFinishSync instead of the log. It starts on first use.
/// One hidden object carries it and drives it each frame; the HTTP source needs no object of its own to run on, since
/// its request calls back when done, and a second listener cannot arise, since the clock is made only where there is
/// none.
/// That object is the clock itself, so its operations (LastValidTime and SetLastValidTime, SyncClock, CheckTime,
/// SaveLastValidTime) are reached through Instance(), and the start, pause and per-frame steps are its own engine
/// callbacks rather than static members for a listener to call.
class SafeDateTime {
public:
    /// Empty when there is none and the application is quitting.
    static Ref<SyncedClock> Instance();

    static DateTime UtcNow();
    static bool Validated();
    static Signal<bool>& OnValidationChanged();
};

}  // namespace karvex::core
