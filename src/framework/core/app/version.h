#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace karvex::core {

/// A dotted version of two to four numbers. A part that is left out is -1, so "1.2" comes before "1.2.0". Its
/// comparisons by major and by major and minor number are its own members rather than those of a static class.
struct Version {
    static std::optional<Version> TryParse(std::string_view text);
    /// Throws FormatError.
    static Version Parse(std::string_view text);

    std::string ToString() const;
    bool MajorVersionBiggerOrEqualThan(const Version& other) const;
    /// Build and revision are ignored, so this also stands for comparing the two-part copies of both.
    bool MinorVersionBiggerOrEqualThan(const Version& other) const;
    auto operator<=>(const Version&) const = default;

    int major = 0;
    int minor = 0;
    int build = -1;
    int revision = -1;
};

}  // namespace karvex::core
