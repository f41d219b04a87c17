#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/routines/routine.h"
#include "game/bundles/manifest.h"
#include "game/bundles/remote/configs.h"

namespace karvex {
class BundleDownload;
}

namespace karvex::bundles {

class AssetBundleHandler;

/// Is told how far something is, from 0 to 1. It may be empty.
using ProgressSink = std::function<void(float)>;

/// One use of a loaded asset, to be given back with `AssetBundleSystem::Release`. A failed load gives one without
/// asset.
struct AssetHandler {
    /// The typed view of the handle: the asset when it is a T, else empty. A member template rather than a typed
    /// handle class `AssetHandler<T>`: a class template cannot share its name with this class, as it would have to.
    template <class T>
    Ref<T> Asset() const {
        return AssetObject.As<T>();
    }

    Ref<AssetBundleHandler> Handler;
    Ref<Object> AssetObject;
};

/// One bundle of the second loader: it counts the handles to its assets, and unloads it a while after the last.
class AssetBundleHandler : public Tracked {
public:
    /// `config` is that of the load that made it; `assetBundle` is the bundle it starts with, or none.
    AssetBundleHandler(ManifestBundle manifest, Ref<AssetBundleConfig> config, Ref<ContentLibrary> assetBundle)
        : _manifest(std::move(manifest)), _config(std::move(config)), _loadedBundle(std::move(assetBundle)) {}

    const ManifestBundle& Manifest() const { return _manifest; }
    const Ref<AssetBundleConfig>& Config() const { return _config; }
    const Ref<ContentLibrary>& LoadedBundle() const { return _loadedBundle; }
    /// For each asset handed out, the handles given out minus those given back.
    const std::map<Ref<Object>, int>& AssetReferenceCount() const { return _assetReferenceCount; }
    /// The bundle is the manager's, and this handler never unloads it.
    bool PreventUnload() const { return _preventUnload; }
    /// The download that is running, or none.
    std::shared_ptr<BundleDownload> RequestDownloadBundle() const { return _requestDownloadBundle.lock(); }
    bool IsDownloaded() const { return static_cast<bool>(_loadedBundle); }
    bool IsDownloading() const { return !_loadedBundle && !_requestDownloadBundle.expired(); }
    bool IsNotBeingUsed() const;

    /// Uses the bundle manager's copy, which this handler will not unload.
    void Borrow(const Ref<ContentLibrary>& loaded);
    /// The bundle that this loader downloaded, or none.
    void SetLoadedBundle(const Ref<ContentLibrary>& loaded) { _loadedBundle = loaded; }
    /// Follows the download to its end; while it runs, the handler is downloading.
    Routine DownloadBundle(std::shared_ptr<BundleDownload> request, ProgressSink downloadProgress);
    /// Waits for the download that another load has started.
    Routine AwaitDownload(ProgressSink downloadProgress);
    ValueRoutine<AssetHandler> LoadAssetAsync(std::string assetName, ObjectType type, ProgressSink loadingProgress);
    void ReleaseAsset(const Ref<Object>& asset);

private:
    static Routine TryToReleaseBundleDelayed(Ref<AssetBundleHandler> handler);

    ManifestBundle _manifest;
    Ref<AssetBundleConfig> _config;
    Ref<ContentLibrary> _loadedBundle;
    std::map<Ref<Object>, int> _assetReferenceCount;
    bool _preventUnload = false;
    std::weak_ptr<BundleDownload> _requestDownloadBundle;
};

}  // namespace karvex::bundles
