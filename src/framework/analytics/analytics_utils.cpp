#include "framework/analytics/analytics_utils.h"

#include <string>
#include <string_view>

#include "engine/device/preferences.h"
#include "framework/core/time/trusted_clock.h"

namespace karvex::analytics {
namespace {

constexpr std::string_view LastSessionKey = "analytics-lastsessiontime";

}  // namespace

// The time is kept in the culture-independent form, the one the reading side understands: in the phone's language a
// day could come before its month, and the stored time would be lost after a change of language.
DateTime AnalyticsUtils::LastSession() {
    const std::string stored = Preferences::GetString(LastSessionKey, core::TrustedClock::UtcNow().ToString());
    return DateTime::TryParse(stored).value_or(core::DeviceUtcNow());
}

void AnalyticsUtils::SetLastSession(DateTime time) {
    Preferences::SetString(LastSessionKey, time.ToString());
}

}  // namespace karvex::analytics
