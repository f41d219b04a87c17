#include "game/gear/gear_content.h"

#include "game/gear/gear_manager.h"

// TODO(bundles): make both through App::BundleDownloaderFactory().
namespace karvex::gear {

std::shared_ptr<bundles::IBundleDownloader> CreateTextureDownloader(std::string_view) {
    return nullptr;
}

std::shared_ptr<bundles::IBundleDownloader> GearManager::Downloader() {
    return _bundleDownloader;
}

}  // namespace karvex::gear
