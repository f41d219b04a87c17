#pragma once

#include "engine/routines/routine.h"

namespace karvex::compliance {

/// Holds scene changes of the China-compliant edition long enough for its health notice to be read.
struct ChinaWarningTimer {
    /// True until a loading screen has shown the notice.
    static bool& ShowChinaWarning();
    /// The first call starts the time for which the notice stays up; later calls, in this run of the process or after
    /// a restart, do nothing.
    static void StartChinaWarningTimer();
    /// In the China-compliant edition, waits until that time has passed; otherwise ends at once.
    static Routine GetTimer();
};

}  // namespace karvex::compliance
