#include "framework/core/utils/preference_utils.h"

#include "base/numbers.h"
#include "engine/device/preferences.h"
#include "framework/core/utils/time_utils.h"

namespace karvex::core::KarvexUtils {

void PlayerPrefsSetLong(std::string_view key, std::int64_t value) {
    Preferences::SetString(key, std::to_string(value));
}

std::int64_t PlayerPrefsGetLong(std::string_view key, std::int64_t defaultValue) {
    return ParseInt64(Preferences::GetString(key, std::to_string(defaultValue)));
}

void PlayerPrefsSetBool(std::string_view key, bool value) {
    Preferences::SetInt(key, value ? 1 : 0);
}

bool PlayerPrefsGetBool(std::string_view key, bool defaultValue) {
    return Preferences::GetInt(key, defaultValue ? 1 : 0) > 0;
}

void PlayerPrefsSetDate(std::string_view key, DateTime date) {
    Preferences::SetString(key, Serialize(date));
}

// Read the same way in every language: what is stored here is the round-trip text that PlayerPrefsSetDate writes, and a
// reading by the device's own order of day and month would only misread an older text written in another one.
DateTime PlayerPrefsGetDate(std::string_view key, DateTime defaultDate) {
    return DateTime::TryParse(Preferences::GetString(key)).value_or(defaultDate);
}

}  // namespace karvex::core::KarvexUtils
