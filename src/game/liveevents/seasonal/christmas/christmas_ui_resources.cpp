#include "game/liveevents/seasonal/christmas/christmas_ui_resources.h"

#include "base/fields.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/campaign/model/level_kinds.h"

namespace karvex::liveevents::christmas {

KARVEX_ASSET(ChristmasLiveEventUIResourceProvider);

namespace {

std::shared_ptr<bundles::CompositeBundleDownloader> DownloaderOf(bundles::Bundles& bundles, bundles::IBundle* bundle) {
    bundles::BundleSet set;
    if (bundle) set.push_back(bundle);
    return std::make_shared<bundles::CompositeBundleDownloader>(bundles, std::move(set));
}

}  // namespace

void ChristmasLiveEventUIResourceProvider::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields.Required("matchFinishPopup", _matchFinishPopup);
    fields.Required("christmasLiveEventHUDView", _christmasLiveEventHUDView);
    fields.Required("winStreakPopup", _winStreakPopup);
}

Ref<ChristmasLiveEventUIResourceProvider> ChristmasLiveEventUIResourceProvider::GetFromBundle() {
    bundles::Bundles& bundles = App::Bundles();
    return bundles.LoadAsset<ChristmasLiveEventUIResourceProvider>(assetName, GetBundle(bundles));
}

bundles::IBundle* ChristmasLiveEventUIResourceProvider::GetBundle(bundles::Bundles& bundles) {
    return bundles.GetBundle(bundleName);
}

std::shared_ptr<bundles::CompositeBundleDownloader> ChristmasLiveEventUIResourceProvider::GetBundleDownloader(
    bundles::Bundles& bundles) {
    return DownloaderOf(bundles, GetBundle(bundles));
}

std::shared_ptr<bundles::CompositeBundleDownloader> ChristmasLiveEventUIResourceProvider::GetGameplayBundleDownloader(
    bundles::Bundles& bundles) {
    const Ref<campaign::DetachedLevelData> level = Resources::Load<campaign::DetachedLevelData>(levelDataName);
    bundles::BundleSet set;
    // The level belongs to no region: its scene comes in a bundle of its own, as every detached scene's.
    if (level) {
        if (bundles::IBundle* scene = bundles.GetBundle(bundles::BundleNames::DetachedScenes(level->SceneName()))) {
            set.push_back(scene);
        }
    }
    return std::make_shared<bundles::CompositeBundleDownloader>(bundles, std::move(set));
}

}  // namespace karvex::liveevents::christmas
