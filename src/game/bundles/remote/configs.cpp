/*
 * Ties the second loader's settings classes to their field names in content and turns address
 * patterns into usable addresses. The main settings are loaded as a resource over several frames,
 * and their paths are then resolved against a table of bracketed variables. The loader stores the
 * resolved addresses, so a changed variable has no effect on them until an initialization resolves
 * them again.
 */
#include "game/bundles/remote/configs.h"

#include "base/log.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/device/data_folder.h"
#include "engine/routines/waits.h"
#include "engine/scene/engine.h"
#include "game/app/app.h"
#include "game/bundles/manager/addresses.h"

namespace karvex::bundles {

KARVEX_ASSET(AssetBundleSystemEnvironmentConfig);
KARVEX_ASSET(AssetBundleSystemConfig);
KARVEX_ASSET(AssetBundleConfig);

OrderedMap<std::string, std::string> AssetBundleSystemEnvironmentConfig::SpecialPathVariables() {
    // Every value is computed on each call, also those that the pattern does not use, so an error
    // thrown by one of them stops the resolution of any pattern.
    return {
        {"[contentUrl]", BundleSettings::Read().contentUrl},
        {"[platform]", PlatformName()},
        {"[buildNumber]", App::BuildNumber()},
        {"[streamingAssetsPath]", ShippedFolder()},
        {"[dataPath]", Engine::Current().ContentFolder()},
        {"[persistentDataPath]", DataFolder::Path()},
        {"[temporaryCachePath]", DataFolder::Path() / "cache"},
        {"[projectRootPath]", Engine::Current().Options().rootFolder},
    };
}

std::string AssetBundleSystemEnvironmentConfig::ResolveSpecialVariables(std::string path) {
    // Each replacement works on the result of the one before. With "H/", "P" and "7" as values,
    // "[contentUrl][platform]/[buildNumber]" becomes "H/P/7". A bracketed name that is not in the
    // table stays in the text.
    for (const auto& [variable, value] : SpecialPathVariables()) path = ReplaceAll(path, variable, value);
    return path;
}

void AssetBundleSystemEnvironmentConfig::Describe(Fields& fields) {
    fields("RemoteUrl", RemoteUrl);
    fields("LocalLoadUrl", LocalLoadUrl);
}

ValueRoutine<Ref<AssetBundleSystemConfig>> AssetBundleSystemConfig::Load(std::function<void(float)> loadingProgress) {
    // The resource is looked up by the name of its type, so renaming the class means renaming the
    // asset.
    const auto request = Resources::LoadAsync<AssetBundleSystemConfig>(TypeName<AssetBundleSystemConfig>());
    while (!request->IsDone()) {
        if (loadingProgress) loadingProgress(request->Progress());
        co_await NextFrame();
    }
    const Ref<AssetBundleSystemConfig> config = request->As<AssetBundleSystemConfig>();
    if (!config) {
        Log::Error(
            "[AssetBundleSystemConfig:Load()] Failed to load AssetBundleSystemConfig, check if Script Object "
            "AssetBundleSystemConfig exists in Resources folder.");
    }
    co_return config;
}

void AssetBundleSystemConfig::Describe(Fields& fields) {
    // The paths in use: a settings asset without them is refused as it loads, and so reads as missing, rather than
    // failing later at the first address built from it.
    fields.Required("ProductionPaths", ProductionPaths);
    fields("StagingPaths", StagingPaths);
    fields("EditorPaths", EditorPaths);
    fields("DelayToUnloadAssetBundle", DelayToUnloadAssetBundle);
    fields("HttpRequestTimeOut", HttpRequestTimeOut);
    fields("Verbose", Verbose);
}

void AssetBundleConfig::Describe(Fields& fields) {
    fields("Name", BundleName);
    fields("Variant", Variant);
    fields("IsInclude", IsInclude);
    fields("IsPreload", IsPreload);
    fields("AssetsNames", AssetsNames);
}

}  // namespace karvex::bundles
