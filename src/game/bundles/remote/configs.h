#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "engine/content/asset.h"
#include "engine/routines/routine.h"

namespace karvex::bundles {

/// Where the second loader looks, as patterns with variables such as "[platform]".
class AssetBundleSystemEnvironmentConfig : public Asset {
public:
    /// Built anew on each call. Before the engine's folders comes "[contentUrl]", the content host of the "bundles"
    /// settings: addresses are settings here, not values of content, so that one shipped asset serves every place the
    /// game runs (the real host, or a stand-in on this machine), and they reach the patterns so.
    static OrderedMap<std::string, std::string> SpecialPathVariables();
    static std::string ResolveSpecialVariables(std::string path);

    void Describe(Fields& fields) override;
    std::string ResolvedRemoteUrl() const { return ResolveSpecialVariables(RemoteUrl); }
    std::string ResolvedLocalLoadUrl() const { return ResolveSpecialVariables(LocalLoadUrl); }

    /// "[contentUrl]" is the content host of the "bundles" settings, so that both loaders fetch from one host. That
    /// setting carries its own scheme and folder (secure, and the folder where the bundle manager's bundles lie), so
    /// the pattern adds neither: the same bundle is then one download for both loaders, not one per folder.
    std::string RemoteUrl = "[contentUrl][platform]/[buildNumber]";
    /// The folder of its manifest.
    std::string LocalLoadUrl = "[streamingAssetsPath]/Bundles/Include";
};

/// The second loader's settings: the resource of the same name.
class AssetBundleSystemConfig : public Asset {
public:
    /// Loads the shipped resource in the background, telling `loadingProgress` (which may be empty) how far it is in
    /// each frame until it is done. The configuration is the routine's value, where a callback would otherwise be
    /// handed in; empty, and logged, when there is none.
    static ValueRoutine<Ref<AssetBundleSystemConfig>> Load(std::function<void(float)> loadingProgress);

    void Describe(Fields& fields) override;

    Ref<AssetBundleSystemEnvironmentConfig> ProductionPaths;
    /// The paths in use: production's.
    const AssetBundleSystemEnvironmentConfig& EnvironmentConfig() const { return *ProductionPaths; }
    // Carried for whoever edits the asset; nothing reads these two.
    Ref<AssetBundleSystemEnvironmentConfig> StagingPaths;
    Ref<AssetBundleSystemEnvironmentConfig> EditorPaths;
    // In seconds.
    int DelayToUnloadAssetBundle = 10;
    int HttpRequestTimeOut = 5;
    bool Verbose = false;
};

/// Names one bundle for a feature. Only the name reaches the loader.
class AssetBundleConfig : public Asset {
public:
    AssetBundleConfig() = default;
    explicit AssetBundleConfig(std::string bundleName) : BundleName(std::move(bundleName)) {}

    void Describe(Fields& fields) override;
    std::string FullName() const { return Variant.empty() ? BundleName : BundleName + "." + Variant; }

    /// "Name" in content. Called so in code because every asset already has a `Name()` of its own, its file's name,
    /// which a field of that name would hide.
    std::string BundleName;
    std::string Variant;
    bool IsInclude = false;
    bool IsPreload = false;
    std::vector<std::string> AssetsNames;
};

}  // namespace karvex::bundles
