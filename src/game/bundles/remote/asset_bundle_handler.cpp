#include "game/bundles/remote/asset_bundle_handler.h"

#include <algorithm>

#include "base/log.h"
#include "engine/content/bundle_download.h"
#include "framework/core/tasks/routine_helper.h"
#include "game/bundles/remote/asset_bundle_system.h"

namespace karvex::bundles {

bool AssetBundleHandler::IsNotBeingUsed() const {
    return std::ranges::all_of(_assetReferenceCount, [](const auto& entry) { return entry.second == 0; });
}

void AssetBundleHandler::Borrow(const Ref<ContentLibrary>& loaded) {
    // A bundle that this handler downloaded itself is kept: it holds the assets already handed out, and it is the one
    // the delayed unload lets go. Swapped for the manager's and marked as never to unload, it would stay loaded for
    // good beside the manager's copy.
    if (_loadedBundle) return;
    _loadedBundle = loaded;
    _preventUnload = true;
}

Routine AssetBundleHandler::DownloadBundle(std::shared_ptr<BundleDownload> request, ProgressSink downloadProgress) {
    _requestDownloadBundle = request;
    while (!request->IsDone()) {
        if (downloadProgress) downloadProgress(request->Progress());
        co_await NextFrame();
    }
    _requestDownloadBundle.reset();
}

Routine AssetBundleHandler::AwaitDownload(ProgressSink downloadProgress) {
    while (IsDownloading()) {
        if (downloadProgress) downloadProgress(RequestDownloadBundle()->Progress());
        co_await NextFrame();
    }
}

ValueRoutine<AssetHandler> AssetBundleHandler::LoadAssetAsync(std::string assetName, ObjectType type,
                                                              ProgressSink loadingProgress) {
    const auto request = _loadedBundle->LoadAsync(assetName, type);
    while (!request->IsDone()) {
        if (loadingProgress) loadingProgress(request->Progress());
        co_await NextFrame();
    }
    const Ref<Object> asset = request->Asset();
    if (asset) ++_assetReferenceCount[asset];
    co_return AssetHandler{this, asset};
}

void AssetBundleHandler::ReleaseAsset(const Ref<Object>& asset) {
    if (!asset) return Log::Warning("[AssetBundleSystem:ReleaseAsset()] Cant release, because asset is null");
    if (const auto count = _assetReferenceCount.find(asset); count != _assetReferenceCount.end()) --count->second;
    if (!_preventUnload) core::RoutineHelper::Shared().StartRoutine(TryToReleaseBundleDelayed(this));
}

Routine AssetBundleHandler::TryToReleaseBundleDelayed(Ref<AssetBundleHandler> handler) {
    co_await Seconds(static_cast<float>(AssetBundleSystem::Config()->DelayToUnloadAssetBundle));
    // The handlers go with the engine that they were made in; one that ended meanwhile leaves nothing to unload. A
    // bundle borrowed during the delay is the manager's, and stays.
    if (!handler || !handler->IsNotBeingUsed() || !handler->_loadedBundle || handler->_preventUnload) co_return;
    handler->_loadedBundle->Unmount(true);
    handler->_loadedBundle = nullptr;
    // The assets went with the bundle: their counts, all at 0, would only keep destroyed objects as keys.
    handler->_assetReferenceCount.clear();
    Log::Info("[AssetBundleHandler:TryToReleaseBundleDelayed()] Bundle {} was unloaded", handler->_config->BundleName);
}

}  // namespace karvex::bundles
