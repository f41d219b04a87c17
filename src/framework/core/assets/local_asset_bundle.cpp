#include "framework/core/assets/local_asset_bundle.h"

#include <filesystem>
#include <ranges>

namespace karvex::core {

KARVEX_ASSET(LocalAssetBundle);
KARVEX_ASSET(PreloadedLocalAssetBundle);

void LocalAssetBundle::Describe(Fields& fields) {
    fields("assetBasePath", _assetBasePath);
}

Ref<Object> LocalAssetBundle::LoadAsset(std::string_view assetName, ObjectType type) const {
    return ContentLibrary::Shipped().Load((std::filesystem::path(_assetBasePath) / assetName).generic_string(), type);
}

void PreloadedLocalAssetBundle::Describe(Fields& fields) {
    fields("objects", _objects);
}

// The list is searched from the end rather than mapped by name once loaded: a later object of a name wins all the same,
// and an object renamed or destroyed since is never served under a stale entry.
Ref<Object> PreloadedLocalAssetBundle::LoadAsset(std::string_view assetName, ObjectType type) const {
    for (const Ref<Object>& object : _objects | std::views::reverse) {
        if (object && object->Name() == assetName) return type(*object) ? object : nullptr;
    }
    return nullptr;
}

}  // namespace karvex::core
