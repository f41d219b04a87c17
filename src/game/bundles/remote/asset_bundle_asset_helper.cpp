#include "game/bundles/remote/asset_bundle_asset_helper.h"

#include "engine/scene/scene_object.h"
#include "framework/ui/layout/widget_helpers.h"

namespace karvex::bundles {

namespace {

ProgressSink SinkOf(Ref<ui::ImageProgress> bar) {
    return [bar](float progress) {
        if (bar) bar->Report(progress);
    };
}

}  // namespace

void AssetBundleAssetHelper::Describe(Fields& fields) {
    fields("HitListAssetBundleConfig", HitListAssetBundleConfig);
    fields("AssetName", AssetName);
    fields("Parent", Parent);
    fields("ProgressBarParent", ProgressBarParent);
    fields("DownloadProgress", DownloadProgress);
    fields("LoadingProgress", LoadingProgress);
}

ValueRoutine<Ref<SceneObject>> AssetBundleAssetHelper::Load() {
    if (ProgressBarParent) {
        const bool isOnDevice = co_await AssetBundleSystem::IsCachedOrLoadedRoutine(HitListAssetBundleConfig);
        ShowProgressBars(!isOnDevice);
    }
    Instance = nullptr;
    Instance = co_await AssetBundleSystem::InstantiateParentRoutine(Request(), Parent);
    ShowProgressBars(false);
    co_return Instance;
}

Routine AssetBundleAssetHelper::LoadHandle(ObjectType type) {
    // The handle it replaces is given back, not dropped: a dropped one would keep its bundle loaded for good.
    ReleaseHandle();
    AssetHandler = co_await AssetBundleSystem::LoadAssetAsyncRoutine(Request(), type);
    ShowProgressBars(false);
}

void AssetBundleAssetHelper::Release() {
    if (Instance) Destroy(std::exchange(Instance, nullptr));
    ReleaseHandle();
}

// Given back once, however often the helper is released: a second release would take the asset's count below zero,
// and the bundle would then never be unloaded. A handle from a bundle without the asset is given back too, and the
// loader warns of it; a helper that never loaded and one whose load found no bundle both hold the empty handle, which
// cannot be told apart, so neither is handed over.
void AssetBundleAssetHelper::ReleaseHandle() {
    if (AssetHandler.Handler) AssetBundleSystem::Release(std::exchange(AssetHandler, {}));
}

void AssetBundleAssetHelper::ShowProgressBars(bool show) const {
    if (ProgressBarParent) ProgressBarParent->SetActive(show);
}

AssetLoad AssetBundleAssetHelper::Request() const {
    return {AssetName, HitListAssetBundleConfig, SinkOf(DownloadProgress), SinkOf(LoadingProgress)};
}

}  // namespace karvex::bundles
