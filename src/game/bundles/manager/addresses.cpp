/*
 * Works out where bundles live, both in the shipped folder and on the content host, and describes
 * the download of a single bundle. A host address grows in steps, from the base through the
 * platform and the build number to the escaped name, each function adding to the one before. The
 * query is built separately and handed in by the caller, while the remote configuration decides
 * whether it is appended.
 */
#include "game/bundles/manager/addresses.h"

#include "base/errors.h"
#include "base/strings.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "engine/http/url.h"
#include "engine/scene/engine.h"
#include "framework/analytics/analytics_module.h"
#include "framework/core/app/build_info.h"
#include "game/app/app.h"

namespace karvex::bundles {

namespace {

/// One pair of the query, after an "&" when others came before it.
void AddParam(std::string& query, int& count, std::string_view key, std::string_view value) {
    // The count decides, not the query's length, because the query already holds its "?" before
    // the first pair.
    if (count > 0) query += '&';
    query += fmt::format("{0}=", EscapeUrlComponent(key));
    // Escaping keeps a value from splitting its pair: "a&b" goes out as "a%26b".
    query += EscapeUrlComponent(value);
    ++count;
}

}  // namespace

std::string BuildHttpQueryParams() {
    using analytics::modules::Analytics;
    std::string query = "?";
    int count = 0;
    // The query carries the platform in lower case, whereas the address path keeps the spelling of
    // PlatformName: "osx" here, "OSX" there.
    AddParam(query, count, "platform", ToLower(PlatformName()));
    if (const std::string build = core::BuildInfo::BuildNumber(); !build.empty()) {
        AddParam(query, count, "build", build);
    }
    // The install id is asked for only while analytics is enabled; otherwise the pair is left out.
    if (Analytics::IsEnabled()) {
        if (const std::string fiu = Analytics::FirstInstallId(); !fiu.empty()) AddParam(query, count, "fiu", fiu);
    }
    // A manager whose application has already ended (or not begun) knows no user to name.
    if (App::IsValid()) {
        if (const std::string userId = App::UserId(); !userId.empty()) AddParam(query, count, "userid", userId);
    }
    return count > 0 ? query : "";
}

BundleSettings BundleSettings::Read() {
    return Settings::Read<BundleSettings>("bundles");
}

void BundleSettings::Describe(Fields& fields) {
    fields("contentUrl", contentUrl);
    fields("shippedFolder", shippedFolder);
}

void BundlesSourceRemoteConfig::Describe(Fields& fields) {
    fields("URL", URL);
    fields("AddQueryParams", AddQueryParams);
}

std::string PlatformName() {
    const std::string platform = ToLower(Device::Platform());
    for (const char* name : {"android", "ios", "OSX", "Windows"}) {
        // The comparison ignores case, but the table's own spelling is returned, and that spelling
        // becomes a folder in the address. Changing an entry therefore changes where downloads are
        // looked for.
        if (platform == ToLower(name)) return name;
    }
    throw InvalidOperationError("Unsupported bundle platform");
}

std::filesystem::path ShippedFolder() {
    return Engine::Current().Options().rootFolder / BundleSettings::Read().shippedFolder;
}

std::filesystem::path IncludedBundlesPath() {
    return ShippedFolder() / "Bundles";
}

std::string BaseUrl() {
    return BundlesSourceRemoteConfig::Get().URL;
}

bool AddQueryParams() {
    return BundlesSourceRemoteConfig::Get().AddQueryParams;
}

std::string PlatformUrl() {
    // No separator is added after the base, so the configured URL has to end with "/": "host/"
    // gives "host/ios/", but "host" would give "hostios/".
    return BaseUrl() + PlatformName() + "/";
}

std::string BundlesUrl() {
    return PlatformUrl() + App::BuildNumber() + "/";
}

BundleDownload::Source SourceOf(const ManifestBundle& bundle, const std::string& httpQueryParams) {
    // The switch is read for each source, so a query prepared earlier can be used for one bundle
    // and left out for the next after a configuration change.
    const std::string query = AddQueryParams() ? httpQueryParams : "";
    // A name may hold characters that end or change a path, such as '?', '#' or a space: escaped, it still names the
    // bundle on the content host.
    return {.url = BundlesUrl() + EscapeUrlComponent(bundle.Name) + query,
            .name = bundle.Name,
            .version = bundle.Hash(),
            .crc = bundle.Crc,
            .size = bundle.Size};
}

}  // namespace karvex::bundles
