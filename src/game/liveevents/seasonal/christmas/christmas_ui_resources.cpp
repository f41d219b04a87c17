#include "game/liveevents/seasonal/christmas/christmas_ui_resources.h"

#include "base/fields.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/campaign/model/level_kinds.h"
#include "game/liveevents/seasonal/christmas/christmas_mode.h"

namespace karvex::liveevents::christmas {

KARVEX_ASSET(ChristmasLiveEventUIResourceProvider);

void ChristmasLiveEventUIResourceProvider::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields.Required("matchFinishPopup", _matchFinishPopup);
    fields.Required("christmasLiveEventHUDView", _christmasLiveEventHUDView);
    fields.Required("winStreakPopup", _winStreakPopup);
}

const Ref<SceneObject>& ChristmasMode::KeepStreakPopupTemplate(const UIResources& resources) {
    return resources.GetWinStreakPopup();
}

std::shared_ptr<bundles::CompositeBundleDownloader> ChristmasLiveEventUIResourceProvider::GetGameplayBundleDownloader(
    bundles::Bundles& bundles) {
    const Ref<campaign::DetachedLevelData> level = Resources::Load<campaign::DetachedLevelData>(levelDataName);
    bundles::BundleSet set;
    // Read alone from the built-in resources, a level data has no region here (the campaign gives regions only to
    // the levels of its regions' lists), so there is no region downloader to take: the level's scene comes in the
    // bundle of its own that every detached scene has.
    if (level) {
        if (bundles::IBundle* scene = bundles.GetBundle(bundles::BundleNames::DetachedScenes(level->SceneName()))) {
            set.push_back(scene);
        }
    }
    return std::make_shared<bundles::CompositeBundleDownloader>(bundles, std::move(set));
}

}  // namespace karvex::liveevents::christmas
