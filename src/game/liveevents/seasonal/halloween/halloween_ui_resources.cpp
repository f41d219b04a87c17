#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"

namespace karvex::liveevents::halloween {

KARVEX_ASSET(HalloweenLiveEventUIResourceProvider);

namespace {

std::shared_ptr<bundles::CompositeBundleDownloader> DownloaderOf(bundles::Bundles& bundles, bundles::IBundle* bundle) {
    bundles::BundleSet set;
    if (bundle) set.push_back(bundle);
    return std::make_shared<bundles::CompositeBundleDownloader>(bundles, std::move(set));
}

}  // namespace

void HalloweenLiveEventUIResourceProvider::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields.Required("matchFinishPopup", _matchFinishPopup);
    fields.Required("halloweenLiveEventHUDView", _halloweenLiveEventHUDView);
    fields.Required("winStreakPopup", _winStreakPopup);
}

Ref<HalloweenLiveEventUIResourceProvider> HalloweenLiveEventUIResourceProvider::GetFromBundle() {
    bundles::Bundles& bundles = App::Bundles();
    return bundles.LoadAsset<HalloweenLiveEventUIResourceProvider>(assetName, GetBundle(bundles));
}

bundles::IBundle* HalloweenLiveEventUIResourceProvider::GetBundle(bundles::Bundles& bundles) {
    return bundles.GetBundle(bundleName);
}

std::shared_ptr<bundles::CompositeBundleDownloader> HalloweenLiveEventUIResourceProvider::GetBundleDownloader(
    bundles::Bundles& bundles) {
    return DownloaderOf(bundles, GetBundle(bundles));
}

bundles::IBundle* HalloweenLiveEventUIResourceProvider::GetGameplayBundle(bundles::Bundles& bundles) {
    return bundles.GetBundle(gameplayBundleName);
}

std::shared_ptr<bundles::CompositeBundleDownloader> HalloweenLiveEventUIResourceProvider::GetGameplayBundleDownloader(
    bundles::Bundles& bundles) {
    return DownloaderOf(bundles, GetGameplayBundle(bundles));
}

}  // namespace karvex::liveevents::halloween
