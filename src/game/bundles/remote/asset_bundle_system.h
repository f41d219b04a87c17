#pragma once

#include <functional>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/bundles/remote/asset_bundle_handler.h"
#include "game/bundles/remote/configs.h"

namespace karvex::bundles {

/// One asset of one bundle, and who wants to hear of its progress.
struct AssetLoad {
    std::string assetName;
    Ref<AssetBundleConfig> config;
    ProgressSink downloadProgress;
    ProgressSink loadingProgress;
};

/// The second loader, for assets that a view needs only while it shows: it counts their uses and unloads the bundle
/// afterwards. It shares the cache with `Bundles`, and borrows what that has loaded. Each call initialises it first.
///
/// Its loads are routines whose value is the result, where the completion callbacks of the plain calls below would
/// otherwise be handed down to each step; a load answers empty when the initialisation fails, so no step below it can
/// meet a loader that is not initialised. A handle is a value, never missing, so a release meets at worst an empty one.
/// The platform in its addresses is the bundle manager's `PlatformName` (manager/addresses.h): both loaders name the
/// platforms alike. Its manifest load reports no progress, since nothing asks for it.
class AssetBundleSystem {
public:
    using OnInstantiate = std::function<void(Ref<SceneObject>)>;

    static bool IsInitialized();
    /// After a failure the next call tries again.
    static ValueRoutine<bool> InitializationRoutine();
    static ValueRoutine<bool> IsCachedOrLoadedRoutine(Ref<AssetBundleConfig> config);
    static ValueRoutine<AssetHandler> LoadAssetAsyncRoutine(AssetLoad load, ObjectType type);
    /// Destroying the instance releases its template. Empty on failure.
    static ValueRoutine<Ref<SceneObject>> InstantiateParentRoutine(AssetLoad load, Ref<Transform> parent);
    static ValueRoutine<Ref<SceneObject>> InstantiateFullRoutine(AssetLoad load, Vector3 position, Quaternion rotation,
                                                                 Ref<Transform> parent);
    static void Release(const AssetHandler& assetHandler);

    // The same, run by the application's routine helper. Callbacks may be empty.
    static void Initialize(std::function<void(bool)> onInitialized);
    static void IsCachedOrLoaded(Ref<AssetBundleConfig> config, std::function<void(bool)> result);
    static void LoadAssetAsync(AssetLoad load, ObjectType type, std::function<void(AssetHandler)> onLoad);
    static void Instantiate(AssetLoad load, Ref<Transform> parent, OnInstantiate onInstantiate);
    static void Instantiate(AssetLoad load, Vector3 position, Quaternion rotation, Ref<Transform> parent,
                            OnInstantiate onInstantiate);
};

/// Gives back the handle of the template that its object was made from.
class AssetBundleAssetAutoRelease : public Component {
public:
    bundles::AssetHandler AssetHandler;

private:
    void OnDestroy() override { AssetBundleSystem::Release(AssetHandler); }
};

}  // namespace karvex::bundles
