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

// Built for each request rather than kept and rebuilt at start and on each change of user id: it reads the same
// values at the moment of the request, so the text is the one that a kept copy would hold, and never stale.
std::string HttpQueryParams() {
    using analytics::modules::Analytics;
    std::string query;
    const auto addParam = [&query](std::string_view key, const std::string& value) {
        if (!value.empty()) query += fmt::format("{}{}={}", query.empty() ? '?' : '&', key, EscapeUrlComponent(value));
    };
    addParam("platform", ToLower(PlatformName()));
    addParam("build", core::BuildInfo::BuildNumber());
    if (Analytics::IsEnabled()) addParam("fiu", Analytics::FirstInstallId());
    if (App::IsValid()) addParam("userid", App::UserId());
    return query;
}

}  // namespace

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

std::string BundlesUrl() {
    return BundlesSourceRemoteConfig::Get().URL + PlatformName() + "/" + App::BuildNumber() + "/";
}

BundleDownload::Source SourceOf(const ManifestBundle& bundle) {
    const std::string query = BundlesSourceRemoteConfig::Get().AddQueryParams ? HttpQueryParams() : "";
    // A name may hold characters that end or change a path, such as '?', '#' or a space: escaped, it still names the
    // bundle on the content host.
    return {.url = BundlesUrl() + EscapeUrlComponent(bundle.Name) + query,
            .name = bundle.Name,
            .version = bundle.Hash(),
            .crc = bundle.Crc,
            .size = bundle.Size};
}

}  // namespace karvex::bundles
