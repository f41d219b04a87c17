#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/content/content_library.h"

namespace karvex::core {

/// How far the download of some bundles is, taken together.
struct BundlesDownloadState {
    KARVEX_ENUM(Status, ErrorNoBundles = -3, ErrorDownloadFailed = -2, ErrorNoInternetConnection = -1, Cached = 0,
                Downloading = 1);

    bool IsError() const { return CurrentStatus < Status::Cached; }
    float Progress() const { return static_cast<float>(AvailableSize) / static_cast<float>(TotalSize); }

    Status CurrentStatus = Status::ErrorNoBundles;
    std::int64_t AvailableSize = 0;
    std::int64_t TotalSize = 1;
};

/// What the framework needs of the content bundles, by bundle name. Nothing is ready or cached before the manifest is
/// loaded; after that, a name that is not in it counts as both.
class IBundleProvider {
public:
    virtual ~IBundleProvider() = default;

    /// Raised with the name of a bundle whose assets can now be loaded.
    virtual Signal<const std::string&>& BundleReady() = 0;

    virtual bool IsReady(const std::string& bundleName) = 0;
    virtual bool IsCached(const std::string& bundleName) = 0;
    /// Downloads or loads the bundle through a downloader of its own, and answers whether it is ready.
    virtual bool Request(const std::string& bundleName) = 0;
    virtual BundlesDownloadState GetDownloadState(const std::vector<std::string>& bundleNames) = 0;

    /// Loads a cached bundle first if need be.
    virtual Ref<Object> LoadAssetSync(const std::string& assetName, const std::string& bundleName, ObjectType type) = 0;
    /// Requests a bundle that is not ready, and gives nothing then.
    virtual Ref<Object> LoadAsset(const std::string& assetName, const std::string& bundleName, ObjectType type) = 0;
};

/// The slot that the application fills with its bundle manager.
class BundleProvider {
public:
    static void Set(const Ref<IBundleProvider>& provider);
    static bool IsSet();
    /// While none is set, one that answers as a manager without a manifest does.
    static IBundleProvider& Get();
};

}  // namespace karvex::core
