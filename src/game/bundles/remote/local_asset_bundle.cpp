#include "game/bundles/remote/local_asset_bundle.h"

#include <filesystem>
#include <ranges>

#include "engine/content/content_library.h"

namespace karvex::bundles {

KARVEX_ASSET(LocalAssetBundle);
KARVEX_ASSET(PreloadedLocalAssetBundle);

void LocalAssetBundle::Describe(Fields& fields) {
    fields("assetBasePath", _assetBasePath);
}

Ref<Object> LocalAssetBundle::LoadAsset(std::string_view assetName) const {
    return ContentLibrary::Shipped().Load((std::filesystem::path(_assetBasePath) / assetName).generic_string());
}

void PreloadedLocalAssetBundle::Describe(Fields& fields) {
    fields("objects", _objects);
}

// The list is searched from the end rather than mapped by name once loaded: a later object of a name wins all the same,
// and an object renamed or destroyed since is never served under a stale entry.
Ref<Object> PreloadedLocalAssetBundle::LoadAsset(std::string_view assetName) const {
    for (const Ref<Object>& object : _objects | std::views::reverse) {
        if (object && object->Name() == assetName) return object;
    }
    return nullptr;
}

}  // namespace karvex::bundles
