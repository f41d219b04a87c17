#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"

#include "game/liveevents/seasonal/halloween/halloween_mode.h"

namespace karvex::liveevents::halloween {

KARVEX_ASSET(HalloweenLiveEventUIResourceProvider);

const Ref<SceneObject>& HalloweenMode::KeepStreakPopupTemplate(const UIResources& resources) {
    return resources.GetWinStreackPopup();
}

}  // namespace karvex::liveevents::halloween
