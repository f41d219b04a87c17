#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/errors.h"
#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "framework/core/assets/bundle_provider.h"

namespace karvex::core {

KARVEX_ENUM(ReferenceType, Bundle, Resources);

/// Loads assets by where they are, and caches them until `UnloadAssets`. Callbacks may be empty, and may run before the
/// call returns; a failure comes with the name of the download status.
class WeakReferenceController {
public:
    using OnFail = std::function<void(const std::string&)>;

    /// The bundle manager is the one the application sets on `BundleProvider`, and the routines run on the shared
    /// `RoutineHelper`, which is the application's once it has published its own: there is nothing of its own to
    /// initialise.
    static bool IsValid() { return BundleProvider::IsSet(); }

    /// Throws when an asset of another type is cached for that place.
    template <class T>
    static Ref<T> LoadAssetSync(const std::string& assetPath, ReferenceType referenceType,
                                const std::string& assetName) {
        return Cast<T>(LoadSync(assetPath, referenceType, assetName, ObjectType::Of<T>()));
    }

    template <class T>
    static Ref<T> LoadAssetFromBundle(const std::string& bundleName, const std::string& assetName) {
        return LoadAssetSync<T>(bundleName, ReferenceType::Bundle, assetName);
    }

    /// Succeeds with an empty reference when the bundle lacks the asset.
    template <class T>
    static void LoadAssetAsync(const std::string& assetPath, const std::string& assetName,
                               std::function<void(Ref<T>)> onSuccess, OnFail onFail = {}) {
        auto deliver = [onSuccess = std::move(onSuccess)](const Ref<Object>& asset) {
            if (onSuccess) onSuccess(Cast<T>(asset));
        };
        LoadAsync(assetPath, assetName, ObjectType::Of<T>(), std::move(deliver), std::move(onFail));
    }

    static void LoadBundleAsync(const std::string& bundleName, std::function<void()> onSuccess, OnFail onFail = {});
    static void UnloadAssets(bool forceUnload);
    static BundlesDownloadState GetDownloadState(const std::vector<std::string>& bundleNames);

private:
    template <class T>
    static Ref<T> Cast(const Ref<Object>& asset) {
        if (asset && !asset.As<T>()) throw InvalidCastError(asset->Name() + " is a " + asset->ClassName());
        return asset.As<T>();
    }

    static Ref<Object> LoadSync(const std::string& assetPath, ReferenceType referenceType, const std::string& assetName,
                                ObjectType type);
    static void LoadAsync(const std::string& assetPath, const std::string& assetName, ObjectType type,
                          std::function<void(const Ref<Object>&)> onSuccess, OnFail onFail);
};

/// Names a heavy asset without loading it. The type of asset that a reference must name is the one its owner asks for
/// when it loads it; no note on the field repeats it, since only an authoring tool would read one. Its fields are plain
/// data that content fills in and callers read as they are, so they need no read-only accessors beside them.
struct WeakReferenceObject {
    void Describe(Fields& fields);

    template <class T>
    Ref<T> GetAssetReference() const {
        if (referencePath.empty()) return nullptr;
        return WeakReferenceController::LoadAssetSync<T>(referencePath, referenceType, assetName);
    }

    /// A bundle's name, or a folder or whole path among the resources.
    std::string referencePath;
    ReferenceType referenceType = ReferenceType::Bundle;
    std::string assetName;
};

/// A weak reference into a bundle that may have to be downloaded first.
struct WeakReferenceObjectAsync : WeakReferenceObject {
    bool IsReady() const { return BundleProvider::Get().IsReady(referencePath); }

    template <class T>
    void GetAssetReferenceAsync(std::function<void(Ref<T>)> onSuccess,
                                WeakReferenceController::OnFail onFail = {}) const {
        if (!referencePath.empty()) {
            WeakReferenceController::LoadAssetAsync<T>(referencePath, assetName, std::move(onSuccess),
                                                       std::move(onFail));
        } else if (onFail) {
            onFail("Reference Path is null or empty");
        }
    }
};

/// Tells the content build which bundles hold weakly referenced assets; the running game does not read it.
class WeakReferenceBundle : public Asset {
public:
    /// One bundle, whether the build includes it and whether it is loaded ahead of use.
    struct AssetData {
        void Describe(Fields& fields);

        std::string bundleName;
        bool isIncluded = false;
        bool isPreload = false;
    };

    void Describe(Fields& fields) override;

    std::vector<AssetData> assetsData;
};

/// A marker for the people who author content.
class WeakReferenceReplacer : public Component {};

}  // namespace karvex::core
