#pragma once

#include <cstdint>
#include <memory>

#include "base/ref.h"
#include "framework/core/assets/bundle_provider.h"

namespace karvex {
class Texture;
}

namespace karvex::bundles {

class CompositeBundleDownloader;
class IBundle;
using BundlesDownloadState = core::BundlesDownloadState;

/// Content that may have to be downloaded, taken as one unit.
class IBundleDownloader {
public:
    virtual ~IBundleDownloader() = default;

    /// Its assets can be read now.
    virtual bool IsReady() const = 0;
    /// It is on the device, loaded or not.
    virtual bool IsCached() const = 0;
    virtual BundlesDownloadState DownloadState() const = 0;
    /// As `Cache`, because the player asked for it.
    virtual void UserCache() = 0;
    /// Downloads it without loading it.
    virtual void Cache() = 0;
    /// Downloads and loads what is missing, and answers whether it is ready. Cheap to repeat.
    virtual bool Request() = 0;
    virtual std::int64_t GetAvailableSize() const = 0;
};

/// Content that is worth downloading while the player idles in the menus.
class IBackgroundDownloadScheduler {
public:
    virtual ~IBackgroundDownloadScheduler() = default;

    virtual IBundleDownloader& Downloader() = 0;
    /// Higher is served first.
    virtual int Priority() const = 0;
    virtual bool ShouldScheduleDownload() const = 0;
};

/// An item whose picture is in a bundle.
class IBundledTexture {
public:
    virtual ~IBundledTexture() = default;

    virtual Ref<Texture> GetTextureFromBundle(IBundle* bundle) const = 0;
    virtual bool HasThumbnail() const = 0;
    /// A new downloader of the picture's bundle, whose first bundle holds the picture.
    virtual std::shared_ptr<CompositeBundleDownloader> Downloader() const = 0;
};

}  // namespace karvex::bundles
