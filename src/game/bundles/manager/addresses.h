#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/content/bundle_download.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/bundles/manifest.h"

namespace karvex::bundles {

/// The "bundles" settings.
struct BundleSettings {
    static BundleSettings Read();
    void Describe(Fields& fields);

    std::string contentUrl;
    std::string shippedFolder;
};

/// The content host.
struct BundlesSourceRemoteConfig : remoteconfig::ClientConfig<BundlesSourceRemoteConfig, "BundlesSource"> {
    void Describe(Fields& fields);

    std::string URL = BundleSettings::Read().contentUrl;
    bool AddQueryParams = true;
};

/// Throws InvalidOperationError on a platform that has no bundles.
std::string PlatformName();
std::filesystem::path ShippedFolder();
/// Holds the manifest, and the bundles that ship with the game.
std::filesystem::path IncludedBundlesPath();
/// The content host's address, ending with "/"; read anew at each call, so that a new configuration counts at once.
std::string BaseUrl();
/// Whether download addresses carry the query; read anew at each call too.
bool AddQueryParams();
/// The content host's folder of this platform.
std::string PlatformUrl();
std::string BundlesUrl();
/// "?platform=...&build=...&fiu=...&userid=...", each pair only when it has a value; empty without any.
std::string BuildHttpQueryParams();
/// On the content host, with the query that tells who is asking when the content source asks for it.
BundleDownload::Source SourceOf(const ManifestBundle& bundle, const std::string& httpQueryParams);

}  // namespace karvex::bundles
