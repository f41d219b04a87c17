#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/content/content_library.h"
#include "framework/core/assets/bundle_provider.h"

namespace karvex::bundles {
class CompositeBundleDownloader;
class IBundleDownloader;
}  // namespace karvex::bundles

namespace karvex::gear {

/// Empty for an empty name, and while the bundle is not ready.
template <class T>
Ref<T> LoadGearAsset(const std::string& name, std::string_view bundleName) {
    if (name.empty()) return nullptr;
    return core::BundleProvider::Get().LoadAsset(name, std::string(bundleName), ObjectType::Of<T>()).template As<T>();
}

std::shared_ptr<bundles::CompositeBundleDownloader> CreateTextureDownloader(std::string_view bundleName);

}  // namespace karvex::gear
