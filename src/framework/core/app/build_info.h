#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/core/singleton.h"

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

/// This build's facts, read by the object that is made on first use and kept for the run. Without the resource the
/// texts are empty.
class BuildInfo : public AutoCreateManager<BuildInfo> {
public:
    static constexpr std::string_view ResourceName = "BuildInfo";

    static const std::optional<BuildInfoData>& Data();
    static std::string BuildNumber();
    static std::string AppVersion();
    static std::string LastRunBuildNumber();
    static bool HasBuildNumberChanged();

private:
    /// This engine has no immediate-mode interface pass, so there is none to switch off here.
    void OnCreate() override;

    std::optional<BuildInfoData> _data;
};

}  // namespace karvex::core
