#pragma once

#include <cstdint>
#include <string_view>

#include "base/date_time.h"

// The preferences' spellings of what they have no type for. None of these saves the preferences.

namespace karvex::core::KarvexUtils {

void PlayerPrefsSetLong(std::string_view key, std::int64_t value);
/// Throws FormatError when the stored text is not a whole number.
std::int64_t PlayerPrefsGetLong(std::string_view key, std::int64_t defaultValue);
void PlayerPrefsSetBool(std::string_view key, bool value);
bool PlayerPrefsGetBool(std::string_view key, bool defaultValue);
void PlayerPrefsSetDate(std::string_view key, DateTime date);
DateTime PlayerPrefsGetDate(std::string_view key, DateTime defaultDate);

}  // namespace karvex::core::KarvexUtils
