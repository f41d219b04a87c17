/*
 * Names the interface templates the Halloween asset must supply, and hands the win streak popup to
 * the mode as its keep-streak popup.
 */
#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "game/liveevents/seasonal/halloween/halloween_mode.h"

namespace karvex::liveevents::halloween {

KARVEX_ASSET(HalloweenLiveEventUIResourceProvider);

void HalloweenLiveEventUIResourceProvider::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields.Required("matchFinishPopup", _matchFinishPopup);
    fields.Required("halloweenLiveEventHUDView", _halloweenLiveEventHUDView);
    fields.Required("winStreakPopup", _winStreakPopup);
}

// Returns a reference to the Ref held inside the resources, so it is valid only while they live.
const Ref<SceneObject>& HalloweenMode::KeepStreakPopupTemplate(const UIResources& resources) {
    return resources.GetWinStreackPopup();
}

}  // namespace karvex::liveevents::halloween
