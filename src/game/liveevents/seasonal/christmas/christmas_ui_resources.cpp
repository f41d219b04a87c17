#include "game/liveevents/seasonal/christmas/christmas_ui_resources.h"

#include "engine/content/resources.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/campaign/model/level_kinds.h"
#include "game/liveevents/seasonal/christmas/christmas_mode.h"

namespace karvex::liveevents::christmas {

KARVEX_ASSET(ChristmasLiveEventUIResourceProvider);

const Ref<SceneObject>& ChristmasMode::KeepStreakPopupTemplate(const UIResources& resources) {
    return resources.GetWinStreakPopup();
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
