#pragma once

#include <string>
#include <string_view>

namespace karvex {

/// Small values kept between runs, in "preferences.json" of the data folder.
/// A key holds one type at a time: read as another, it gives the fallback.
class Preferences {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = {});

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes the file atomically, if anything changed. Pausing and shutting down do so too.
    /// A failure is logged and answers false; the changes then wait for the next save.
    static bool Save();
};

}  // namespace karvex
