/*
 * Parses the build's text resource once, when the singleton is created, and answers the static
 * queries from the result. Creation also replaces the build number kept in the preferences with
 * the current one, and holds the old one in a global for the rest of the run. Each query goes
 * through Instance(), so whichever comes first triggers the load.
 */
#include "framework/core/app/build_info.h"

#include "base/errors.h"
#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/ordered_map.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"

namespace karvex::core {

namespace {

constexpr std::string_view Heading = "[BuildInfo]";
constexpr std::string_view LastRunKey = "LastRunBuildNumber";

/// The build number of the run before, read when the facts are.
Global<std::string> lastRunBuildNumber;

}  // namespace

BuildInfoData BuildInfoData::Load(std::string_view content) {
    const std::vector<std::string> lines = SplitAny(content, "\r\n");
    if (lines.front() != Heading) throw FormatError("Not a BuildInfo");

    OrderedMap<std::string, std::string> values;
    for (const std::string& line : lines) {
        // Only the first colon splits, so "BuildDate: 10:45" gives the value "10:45". Lines
        // without a colon, the heading among them, are skipped, and a repeated key keeps its last
        // value.
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) values[line.substr(0, colon)] = Trim(line.substr(colon + 1));
    }
    return {.AppVersion = values["AppVersion"],
            .BuildNumber = values["BuildNumber"],
            .BuildDate = values["BuildDate"],
            .CompanyName = values["CompanyName"],
            .ProductName = values["ProductName"],
            .iPhoneBundleIdentifier = values["iPhoneBundleIdentifier"],
            .IsRetail = ParseBool(values.ValueOr("IsRetail", "False")),
            .IsEngineDevelopment = ParseBool(values.ValueOr("IsEngineDevelopment", "False"))};
}

std::string BuildInfoData::ToString() const {
    return Format(
        "{0}\nAppVersion: {1}\nBuildNumber: {2}\nBuildDate: {3}\nIsRetail: {4}\nIsEngineDevelopment: {5}\n"
        "CompanyName: {6}\nProductName: {7}\niPhoneBundleIdentifier: {8}",
        Heading, AppVersion, BuildNumber, BuildDate, IsRetail, IsEngineDevelopment, CompanyName, ProductName,
        iPhoneBundleIdentifier);
}

KARVEX_COMPONENT(BuildInfo);

void BuildInfo::OnCreate() {
    AutoCreateManager::OnCreate();
    const std::optional<std::string> content = Resources::ReadText(ResourceName);
    // Without the resource _data stays empty and the stored number is left as it was.
    if (!content) return;
    _data = BuildInfoData::Load(*content);
    Log::Info(_data->ToString());
    *lastRunBuildNumber = Preferences::GetString(LastRunKey);
    Log::Info("Last run build number: {}", *lastRunBuildNumber);
    // This must follow the read above, or the last run's number would be overwritten before it was
    // kept.
    Preferences::SetString(LastRunKey, _data->BuildNumber);
    Preferences::Save();
}

// Once the application quits no such object is made any more: the facts then read as they do without the resource.
const std::optional<BuildInfoData>& BuildInfo::Data() {
    static const std::optional<BuildInfoData> none;
    const Ref<BuildInfo> info = Instance();
    return info ? info->_data : none;
}

std::string BuildInfo::BuildNumber() {
    return Data() ? Data()->BuildNumber : "";
}

std::string BuildInfo::AppVersion() {
    return Data() ? Data()->AppVersion : "";
}

std::string BuildInfo::LastRunBuildNumber() {
    // Called for its side effect: creating the object fills the global.
    Instance();
    return *lastRunBuildNumber;
}

// With "41" stored and "42" in the resource this is true for the whole run, although the
// preference already says "42" by then. Without the resource it is false.
bool BuildInfo::HasBuildNumberChanged() {
    return Data() && Data()->BuildNumber != LastRunBuildNumber();
}

}  // namespace karvex::core
