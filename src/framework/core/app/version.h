#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace karvex::core {

/// A dotted version of two to four numbers. A part that is left out is -1, so "1.2" comes before "1.2.0".
struct Version {
    static std::optional<Version> TryParse(std::string_view text);
    /// Throws FormatError.
    static Version Parse(std::string_view text);

    std::string ToString() const;
    /// VersionComparison's, on this version.
    bool MajorVersionBiggerOrEqualThan(const Version& other) const;
    bool MinorVersionBiggerOrEqualThan(const Version& other) const;
    auto operator<=>(const Version&) const = default;

    int major = 0;
    int minor = 0;
    int build = -1;
    int revision = -1;
};

/// Comparisons of versions by their major number, and by their major and minor numbers.
namespace VersionComparison {

/// A two-part copy of a version, which compares major numbers first.
struct MinorVersionComparer {
    explicit MinorVersionComparer(const Version& version) : major(version.major), minor(version.minor) {}

    auto operator<=>(const MinorVersionComparer&) const = default;

    int major;
    int minor;
};

/// Build and revision are ignored.
bool MinorVersionBiggerOrEqualThan(const Version& self, const Version& version);
bool MajorVersionBiggerOrEqualThan(const Version& self, const Version& version);

}  // namespace VersionComparison

}  // namespace karvex::core
