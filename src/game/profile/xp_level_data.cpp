/*
 * Answers what an experience level costs and pays, from a hand-written list first and from two
 * curves for any level not listed. `CheckContent` runs the same lookup over the whole level range,
 * so gaps in the curves show up as content errors.
 */
#include "game/profile/xp_level_data.h"

#include <algorithm>

#include "base/errors.h"
#include "base/numbers.h"
#include "engine/content/content_check.h"

namespace karvex::profile {

KARVEX_ASSET(XPLevelData);

void XPLevelInfo::Describe(Fields& fields) {
    fields("level", level);
    fields("xpToNextLevel", xpToNextLevel);
    fields("levelUpRewards", levelUpRewards);
}

void XPLevelInfoAuto::Describe(Fields& fields) {
    fields("initialRewards", initialRewards);
    fields("xpToNextLevelCurve", xpToNextLevelCurve);
    fields("rewardsMultiplierCurve", rewardsMultiplierCurve);
}

XPLevelInfo XPLevelInfoAuto::operator[](int level) const {
    // The cost is rounded down: 149.9 on the curve becomes 149, and anything from 0 up to just
    // under 1 becomes 0, which `CheckContent` reports.
    const auto at = static_cast<float>(level);
    return {level, FloorToInt(xpToNextLevelCurve.Evaluate(at)), initialRewards * rewardsMultiplierCurve.Evaluate(at)};
}

void XPLevelData::Describe(Fields& fields) {
    fields("xpLevels", _xpLevels);
    fields("xpLevelsAuto", _xpLevelsAuto);
    fields("maxXPLevel", _maxXPLevel);
}

void XPLevelData::CheckContent(ContentReport& report) {
    for (int level = 1; level <= _maxXPLevel; ++level) {
        // Duplicates have to be caught first, because `GetXPLevelInfo` throws on them and would
        // end the check before the remaining levels were looked at.
        if (std::ranges::count(_xpLevels, level, &XPLevelInfo::level) > 1) {
            report.Error(fmt::format("level {} is listed twice", level));
        } else if (GetXPLevelInfo(level).xpToNextLevel <= 0) {
            report.Error(fmt::format("level {} takes no experience", level));
        }
    }
}

XPLevelInfo XPLevelData::GetXPLevelInfo(int level) const {
    const auto listed = std::ranges::find(_xpLevels, level, &XPLevelInfo::level);
    // Levels above the maximum are not refused here; when unlisted, they are read off the curves
    // like any other.
    if (listed == _xpLevels.end()) return _xpLevelsAuto[level];
    // The search resumes just after the first match, so a second entry raises an error instead of
    // being silently passed over in favour of the first.
    if (std::ranges::find(std::next(listed), _xpLevels.end(), level, &XPLevelInfo::level) != _xpLevels.end()) {
        throw InvalidOperationError(fmt::format("Experience level {} is listed more than once", level));
    }
    return *listed;
}

}  // namespace karvex::profile
