/*
 * Forwards the non-template calls of `Resources`: lookups go to the shipped library, the platform
 * and unloading to the content cache.
 */
#include "engine/content/resources.h"

#include "engine/content/content_cache.h"

namespace karvex {

bool Resources::Exists(std::string_view name) {
    return ContentLibrary::Shipped().Contains(name);
}

std::optional<std::string> Resources::ReadText(std::string_view name) {
    return ContentLibrary::Shipped().ReadBytes(name);
}

void Resources::SetPlatform(std::string platform) {
    ContentCache::Get().SetPlatform(std::move(platform));
}

void Resources::UnloadAsset(const Ref<Object>& asset) {
    // An empty reference is skipped, since there is nothing to dereference.
    if (asset) ContentCache::Get().UnloadAsset(*asset);
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    return AsyncOperation::Run([] { ContentCache::Get().UnloadScenes(); });
}

}  // namespace karvex
