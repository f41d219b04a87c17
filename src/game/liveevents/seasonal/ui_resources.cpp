/*
 * Wraps one optional bundle in a composite downloader and gives access to the app's bundles.
 */
#include "game/liveevents/seasonal/ui_resources.h"

#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/bundles/composite_bundle_downloader.h"

namespace karvex::liveevents::seasonal {

std::shared_ptr<bundles::CompositeBundleDownloader> SeasonalLiveEventUIResourceProvider::DownloaderOf(
    bundles::Bundles& bundles, bundles::IBundle* bundle) {
    // A null bundle is not put in the set, which then stays empty; the caller still gets a
    // downloader.
    bundles::BundleSet set;
    if (bundle) set.push_back(bundle);
    return std::make_shared<bundles::CompositeBundleDownloader>(bundles, std::move(set));
}

bundles::Bundles& SeasonalLiveEventUIResourceProvider::AppBundles() {
    return App::Bundles();
}

}  // namespace karvex::liveevents::seasonal
