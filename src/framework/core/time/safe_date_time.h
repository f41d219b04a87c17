#pragma once

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"

namespace karvex::core {

class SyncedClock;

/// The platform layer's network clock: like AppDateTime, with preferences of its own. Its sources report their
/// failures through OnFinishSync instead of the log. It starts on first use, which makes its listener.
/// One hidden object, the listener, carries it and drives it each frame; the HTTP source needs no object of its own to
/// run on, since the engine's request calls back on the main thread when done rather than being a routine that a
/// component steps.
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

/// The hidden object that carries SafeDateTime's clock, kept across scene loads.
class SafeDateTimeEngineListener {
public:
    /// Warns, and makes nothing, when there is one already.
    static void Create();
};

}  // namespace karvex::core
