/*
 * Reads dotted version text, writes it back and compares versions by their leading numbers. Parse
 * goes through TryParse, so both accept the same text and differ in how they refuse it.
 */
#include "framework/core/app/version.h"

#include <fmt/core.h>

#include <vector>

#include "base/errors.h"
#include "base/numbers.h"
#include "base/strings.h"

namespace karvex::core {

std::optional<Version> Version::TryParse(std::string_view text) {
    std::vector<int> parts;
    for (const std::string& part : Split(text, '.')) {
        // A part that does not parse becomes -1 and fails the same check as a negative one, which
        // keeps -1 free to mean a part left out.
        parts.push_back(TryParseInt(part).value_or(-1));
        if (parts.back() < 0) return std::nullopt;
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    // "1.2" becomes {1, 2, -1, -1}; ToString skips the negative parts and prints "1.2" again.
    parts.resize(4, -1);
    return Version{parts[0], parts[1], parts[2], parts[3]};
}

Version Version::Parse(std::string_view text) {
    if (const std::optional<Version> version = TryParse(text)) return *version;
    throw FormatError(fmt::format("\"{}\" is not a version.", text));
}

std::string Version::ToString() const {
    std::string text = std::to_string(major);
    for (const int part : {minor, build, revision}) {
        if (part >= 0) text += fmt::format(".{}", part);
    }
    return text;
}

bool Version::MajorVersionBiggerOrEqualThan(const Version& other) const {
    return VersionComparison::MajorVersionBiggerOrEqualThan(*this, other);
}

bool Version::MinorVersionBiggerOrEqualThan(const Version& other) const {
    return VersionComparison::MinorVersionBiggerOrEqualThan(*this, other);
}

bool VersionComparison::MinorVersionBiggerOrEqualThan(const Version& self, const Version& version) {
    // Major decides first: 2.0 passes against 1.9 although its minor number is smaller, and 1.2
    // against 1.2.5 counts as equal.
    return MinorVersionComparer(self) >= MinorVersionComparer(version);
}

bool VersionComparison::MajorVersionBiggerOrEqualThan(const Version& self, const Version& version) {
    return self.major >= version.major;
}

}  // namespace karvex::core
