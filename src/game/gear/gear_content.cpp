/*
 * Supplies the gear manager's bundle downloader, and texture downloaders by bundle name, through
 * the app's downloader factory. The manager's name, status, cache and request calls all go through
 * one accessor, so they share its rule on when a downloader is kept.
 */
#include "game/gear/gear_content.h"

#include "game/app/app.h"
#include "game/bundles/bundle_downloader.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/gear/gear_manager.h"

namespace karvex::gear {

std::shared_ptr<bundles::CompositeBundleDownloader> CreateTextureDownloader(std::string_view bundleName) {
    return App::BundleDownloaderFactory().CreateTextureDownloader(bundleName);
}

// Until the manifest is ready, nothing is stored and each call asks the factory again; the first
// result after that is kept and returned from then on.
std::shared_ptr<bundles::CompositeBundleDownloader> GearManager::Downloader() {
    if (_bundleDownloader) return _bundleDownloader;
    const auto downloader = App::BundleDownloaderFactory().CreateGearsDownloader();
    // One that was made before the manifest is empty for good.
    if (App::Bundles().ManifestReady()) _bundleDownloader = downloader;
    return downloader;
}

std::vector<std::string> GearManager::DownloaderBundleNames() {
    return Downloader()->BundleNames();
}

bool GearManager::IsBundleReady() {
    return Downloader()->IsReady();
}

bool GearManager::IsBundleCached() {
    return Downloader()->IsCached();
}

void GearManager::Cache() {
    Downloader()->Cache();
}

bool GearManager::Request() {
    return Downloader()->Request();
}

}  // namespace karvex::gear
