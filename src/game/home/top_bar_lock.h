#pragma once

#include "base/signal.h"

namespace karvex::home {

/// Holds the top bar's counters still while rewards are being revealed.
class TopBarLock {
public:
    static bool IsLocked();
    static void SetLocked(bool locked);
    /// Raised each time it changes to false.
    static Signal<>& Unlocked();
};

}  // namespace karvex::home
