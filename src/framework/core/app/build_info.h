#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace karvex::core {

/// The facts that the build writes into the resource "BuildInfo".
struct BuildInfoData {
    /// Throws FormatError.
    static BuildInfoData Load(std::string_view content);
    std::string ToString() const;

    std::string AppVersion;
    std::string BuildNumber;
    std::string BuildDate;
    std::string CompanyName;
    std::string ProductName;
    std::string iPhoneBundleIdentifier;
    bool IsRetail = false;
    bool IsEngineDevelopment = false;
};

/// This build's facts, read on first use. Without the resource the texts are empty.
class BuildInfo {
public:
    static const std::optional<BuildInfoData>& Data();
    static std::string BuildNumber();
    static std::string AppVersion();
    static std::string LastRunBuildNumber();
    static bool HasBuildNumberChanged();
};

}  // namespace karvex::core
