#pragma once

#include "engine/routines/routine.h"

namespace karvex::compliance {

/// Holds scene changes of the China-compliant edition long enough for its health notice to be read.
struct ChinaWarningTimer {
    /// True until a loading screen has shown the notice.
    static bool& ShowChinaWarning();
    static Routine GetTimer();
};

}  // namespace karvex::compliance
