#include "framework/core/assets/weak_reference.h"

#include <filesystem>
#include <map>

#include "engine/content/resources.h"
#include "engine/scene/global.h"
#include "framework/core/tasks/routine_helper.h"

namespace karvex::core {

KARVEX_ASSET(WeakReferenceBundle);
KARVEX_COMPONENT(WeakReferenceReplacer);

namespace {

Global<std::map<std::string, Ref<Object>>> loadedAssets;

std::string KeyOf(const std::string& assetPath, const std::string& assetName) {
    return assetName.empty() ? assetPath : (std::filesystem::path(assetPath) / assetName).generic_string();
}

Ref<Object> Cached(const std::string& key) {
    const auto found = loadedAssets->find(key);
    return found == loadedAssets->end() ? nullptr : found->second;
}

/// A request for a bundle, or for an asset once its bundle is ready: the routine holds the callbacks for as long as it
/// checks, once a frame, so nothing else has to keep the request alive, and it ends once they have run.
Routine AwaitBundle(std::string bundleName, std::function<void()> onSuccess, WeakReferenceController::OnFail onFail) {
    while (!BundleProvider::Get().IsReady(bundleName)) {
        const BundlesDownloadState state = BundleProvider::Get().GetDownloadState({bundleName});
        if (state.IsError()) {
            if (onFail) onFail(std::string(EnumName(state.CurrentStatus)));
            co_return;
        }
        co_await NextFrame();
    }
    if (onSuccess) onSuccess();
}

}  // namespace

Ref<Object> WeakReferenceController::LoadSync(const std::string& assetPath, ReferenceType referenceType,
                                              const std::string& assetName, ObjectType type) {
    const std::string key = KeyOf(assetPath, assetName);
    Ref<Object> asset = Cached(key);
    if (asset) return asset;

    if (referenceType == ReferenceType::Resources) asset = ContentLibrary::Shipped().Load(key, type);
    if (referenceType == ReferenceType::Bundle) asset = BundleProvider::Get().LoadAssetSync(assetName, assetPath, type);
    // Only what was found is remembered, also after an asynchronous load: a place remembered as empty would keep its
    // picture or sound missing until the next unload, even once its bundle has been downloaded after all.
    if (asset) (*loadedAssets)[key] = asset;
    return asset;
}

void WeakReferenceController::LoadAsync(const std::string& assetPath, const std::string& assetName, ObjectType type,
                                        std::function<void(const Ref<Object>&)> onSuccess, OnFail onFail) {
    auto deliver = [=, onSuccess = std::move(onSuccess)] {
        onSuccess(LoadSync(assetPath, ReferenceType::Bundle, assetName, type));
    };
    if (BundleProvider::Get().IsCached(assetPath) || Cached(KeyOf(assetPath, assetName))) {
        deliver();
    } else {
        LoadBundleAsync(assetPath, std::move(deliver), std::move(onFail));
    }
}

void WeakReferenceController::LoadBundleAsync(const std::string& bundleName, std::function<void()> onSuccess,
                                              OnFail onFail) {
    BundleProvider::Get().Request(bundleName);
    RoutineHelper::Shared().StartRoutine(AwaitBundle(bundleName, std::move(onSuccess), std::move(onFail)));
}

void WeakReferenceController::UnloadAssets(bool forceUnload) {
    for (const auto& [key, asset] : std::exchange(*loadedAssets, {})) {
        if (forceUnload) Resources::UnloadAsset(asset);
    }
}

BundlesDownloadState WeakReferenceController::GetDownloadState(const std::vector<std::string>& bundleNames) {
    return BundleProvider::Get().GetDownloadState(bundleNames);
}

void WeakReferenceObject::Describe(Fields& fields) {
    fields("referencePath", referencePath);
    fields("referenceType", referenceType);
    fields("assetName", assetName);
}

void WeakReferenceBundle::AssetData::Describe(Fields& fields) {
    fields("bundleName", bundleName);
    fields("isIncluded", isIncluded);
    fields("isPreload", isPreload);
}

void WeakReferenceBundle::Describe(Fields& fields) {
    fields("assetsData", assetsData);
}

}  // namespace karvex::core
