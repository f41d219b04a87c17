/*
 * Finds assets by name in two ways: LocalAssetBundle asks the shipped content library at each
 * call, while PreloadedLocalAssetBundle answers from a map that OnLoaded builds from its list.
 */
#include "framework/core/assets/local_asset_bundle.h"

#include <filesystem>

namespace karvex::core {

KARVEX_ASSET(LocalAssetBundle);
KARVEX_ASSET(PreloadedLocalAssetBundle);

void LocalAssetBundle::Describe(Fields& fields) {
    fields("assetBasePath", _assetBasePath);
}

bool LocalAssetBundle::Contains(std::string_view assetName) const {
    // This does a real load, of any type, so it costs as much as fetching the asset.
    return static_cast<bool>(LoadAsset(assetName));
}

Ref<Object> LocalAssetBundle::LoadAsset(std::string_view assetName, ObjectType type) const {
    // Base "ui" and name "shop" give "ui/shop", with forward slashes on all platforms; an empty
    // base leaves the name alone.
    return ContentLibrary::Shipped().Load((std::filesystem::path(_assetBasePath) / assetName).generic_string(), type);
}

void PreloadedLocalAssetBundle::Describe(Fields& fields) {
    fields("objects", _objects);
}

void PreloadedLocalAssetBundle::OnLoaded() {
    _objectsMap.clear();
    for (const Ref<Object>& object : _objects) {
        // An empty slot of the list names nothing.
        if (object) _objectsMap.insert_or_assign(object->Name(), object);
    }
}

bool PreloadedLocalAssetBundle::Contains(std::string_view assetName) const {
    return _objectsMap.contains(assetName);
}

Ref<Object> PreloadedLocalAssetBundle::LoadAsset(std::string_view assetName, ObjectType type) const {
    const auto found = _objectsMap.find(assetName);
    if (found == _objectsMap.end() || !found->second) return nullptr;
    // A type mismatch gives nothing, even if an earlier object of that name would have fitted,
    // since the map kept the last one.
    return type(*found->second) ? found->second : nullptr;
}

}  // namespace karvex::core
