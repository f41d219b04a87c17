#pragma once

#include "base/date_time.h"

namespace karvex::analytics {

/// The module's record of sessions in the preferences.
class AnalyticsUtils {
public:
    /// When the game was last paused: the trusted clock's now when nothing is stored, the device's now when what is
    /// stored cannot be read.
    static DateTime LastSession();
    static void SetLastSession(DateTime time);
};

}  // namespace karvex::analytics
