#pragma once

#include <string>

namespace karvex::core {

/// The device's region, language and time zone: read on first use, and again on each pause and resume.
class Region {
public:
    /// Such as "US".
    static std::string Id();
    /// Such as "en".
    static std::string Locale();
    static std::string TimeZone();
    static void UpdateInfo();
};

}  // namespace karvex::core
