#include "game/bundles/remote/configs.h"

#include "base/strings.h"
#include "engine/device/data_folder.h"
#include "engine/scene/engine.h"
#include "game/app/app.h"
#include "game/bundles/manager/addresses.h"

namespace karvex::bundles {

KARVEX_ASSET(AssetBundleSystemEnvironmentConfig);
KARVEX_ASSET(AssetBundleSystemConfig);
KARVEX_ASSET(AssetBundleConfig);

OrderedMap<std::string, std::string> AssetBundleSystemEnvironmentConfig::SpecialPathVariables() {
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
    for (const auto& [variable, value] : SpecialPathVariables()) path = ReplaceAll(path, variable, value);
    return path;
}

void AssetBundleSystemEnvironmentConfig::Describe(Fields& fields) {
    fields("RemoteUrl", RemoteUrl);
    fields("LocalLoadUrl", LocalLoadUrl);
}

void AssetBundleSystemConfig::Describe(Fields& fields) {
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
