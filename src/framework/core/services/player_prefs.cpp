#include "framework/core/services/player_prefs.h"

#include "engine/device/preferences.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"

namespace karvex::core {

bool PlatformPrefs::HasKey(std::string_view key) const {
    return Preferences::HasKey(key);
}

int PlatformPrefs::GetInt(std::string_view key, int defaultValue) const {
    return Preferences::GetInt(key, defaultValue);
}

void PlatformPrefs::SetInt(std::string_view key, int value) {
    Preferences::SetInt(key, value);
}

std::string PlatformPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    return Preferences::GetString(key, defaultValue);
}

void PlatformPrefs::SetString(std::string_view key, std::string value) {
    Preferences::SetString(key, std::move(value));
}

PlayerPrefsPeriodTracker::PlayerPrefsPeriodTracker(std::string key, float hoursPeriod)
    : _periodDateKey(std::move(key)), _hoursPeriod(hoursPeriod) {}

DateTime PlayerPrefsPeriodTracker::PeriodExpireTime() const {
    const DateTime earliest(0, DateTimeKind::Utc);
    return KarvexUtils::ToDateTime(Preferences::GetString(_periodDateKey), earliest).ToUniversalTime();
}

// The application's clock is set from the application's creation to its end, so it stands for the application being
// alive, which this layer cannot see; while none is set, UtcNow is the device's clock.
void PlayerPrefsPeriodTracker::UpdatePeriodExpiration() const {
    if (!TrustedClock::IsSet()) return;
    Preferences::SetString(_periodDateKey, KarvexUtils::Serialize(TrustedClock::UtcNow().AddHours(_hoursPeriod)));
    Preferences::Save();
}

bool PlayerPrefsPeriodTracker::CheckPeriodExpired() const {
    return TrustedClock::UtcNow() > PeriodExpireTime();
}

}  // namespace karvex::core
