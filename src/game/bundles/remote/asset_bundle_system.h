#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/bundles/remote/asset_bundle_handler.h"
#include "game/bundles/remote/configs.h"

namespace karvex::bundles {

/// One asset of one bundle, and who wants to hear of its progress: the four arguments that every load takes, in one
/// value, so that each routine hands them on to the next whole.
struct AssetLoad {
    std::string assetName;
    Ref<AssetBundleConfig> config;
    ProgressSink downloadProgress;
    ProgressSink loadingProgress;
};

/// The second loader, for assets that a view needs only while it shows: it counts their uses and unloads the bundle
/// afterwards. It shares the cache with `Bundles`, and borrows what that has loaded. Each call initialises it first.
///
/// Its routines give their result as their value, where the completion callbacks of the plain calls below would
/// otherwise be handed down to each step. A handle is a value, never missing, so a release meets at worst an empty one.
class AssetBundleSystem {
public:
    using OnInstantiate = std::function<void(Ref<SceneObject>)>;

    static constexpr std::string_view MANIFEST_NAME = "Manifest";
    static constexpr std::string_view FILE_PROTOCOL = "file://";

    /// Named as the bundle manager names it (manager/addresses.h): both loaders fetch from one content host.
    static std::string PlatformName();
    static bool IsInitialized();
    /// None until an initialization has loaded it.
    static Ref<AssetBundleSystemConfig> Config();
    static const std::string& RemoteUrl();
    static const std::string& LocalLoadUrl();
    /// The loader's manifest index, by bundle name; empty until a manifest has been read.
    static const std::map<std::string, ManifestBundle>& BundleNames();
    /// One handler per bundle that a load has asked for, kept for the life of the process.
    static const std::map<std::string, AssetBundleHandler>& AssetBundleHandlers();
    /// After a failure the next call tries again.
    static ValueRoutine<bool> InitializationRoutine();
    /// Reads the manifest from `LocalLoadUrl` into the loader's index; true when it was read. The answer is the
    /// routine's value, where a routine that can give none would take a callback.
    static ValueRoutine<bool> LoadManifest(ProgressSink loadingProgress = {});
    static ValueRoutine<bool> IsCachedOrLoadedRoutine(Ref<AssetBundleConfig> config);
    /// Initializes the loader first; empty when that fails.
    static ValueRoutine<AssetHandler> LoadAssetAsyncRoutine(AssetLoad load, ObjectType type);
    /// The load itself, once the loader is initialized; an empty handle when it is not, when the manifest lacks the
    /// bundle, or when its download fails.
    static ValueRoutine<AssetHandler> LoadAssetBundleAssetAsync(AssetLoad load, ObjectType type);
    /// Downloads the bundle that `config` names, following it on `handler`; the bundle, or none on failure.
    static ValueRoutine<Ref<ContentLibrary>> DownloadAsync(Ref<AssetBundleConfig> config, AssetBundleHandler& handler,
                                                           ProgressSink downloadProgress);
    /// Destroying the instance releases its template. Empty on failure.
    static ValueRoutine<Ref<SceneObject>> InstantiateParentRoutine(AssetLoad load, Ref<Transform> parent);
    static ValueRoutine<Ref<SceneObject>> InstantiateFullRoutine(AssetLoad load, Vector3 position, Quaternion rotation,
                                                                 Ref<Transform> parent);
    /// A handle is passed as a value, so there is no absent handle to warn of: only an empty one, without its handler,
    /// is warned of, and nothing is released for it.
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
