#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "base/tracked.h"

namespace karvex::drive {

/// The first number in the text that a player reads ungrouped: four digits or more in a row, standing as a number
/// of their own. Digits run into letters (a name, a code) or into a point, comma, colon, slash or dash (a time, date,
/// version, code or a number already grouped) are not an amount.
std::optional<std::string> UngroupedNumber(std::string_view text);

/// Notices what fails a run whatever the script says. Each check throws DriveError, once for each finding.
class Watchdog : public Tracked {
public:
    Watchdog();

    void WatchNewEngine();
    void CheckExceptions();
    /// Finds labels whose key has no text, labels that code filled with a key for want of its text, and labels that
    /// show an amount of four digits or more ungrouped (a year's, a squad tag's or an id's label aside).
    void CheckTexts();

private:
    std::mutex _mutex;
    std::vector<std::string> _exceptions;
    std::set<std::string> _missedKeys;
    std::set<std::string> _reportedNumbers;
    std::size_t _reportedLabelKeys = 0;
    LogListener _listener;
};

}  // namespace karvex::drive
