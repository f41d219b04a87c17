#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/tracked.h"

namespace karvex::drive {

/// Notices what fails a run whatever the script says. Each check throws DriveError, once for each finding.
class Watchdog : public Tracked {
public:
    Watchdog();

    void WatchNewEngine();
    void CheckExceptions();
    /// Finds labels whose key has no text, and labels that code filled with a key for want of its text.
    void CheckTexts();

private:
    std::mutex _mutex;
    std::vector<std::string> _exceptions;
    std::set<std::string> _missedKeys;
    std::size_t _reportedLabelKeys = 0;
    LogListener _listener;
};

}  // namespace karvex::drive
