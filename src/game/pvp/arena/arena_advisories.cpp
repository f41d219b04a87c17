#include "game/pvp/arena/arena_advisories.h"

#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/campaign/map/missions.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::pvp {

bool ArenaAdvisories::Check(ui::PopupFactory& popups, campaign::Missions* missions, const std::function<void()>& retry,
                            std::string& notStartedReason) {
    // A build that the configuration holds out of the arena cannot start a match.
    if (app::ForceUpdate::Get().ForceArenaUpdate) {
        popups.Get<menus::DialogPopup>()->SetInfo("ArenaUpdateRequired", true).Show();
        notStartedReason = "ForceUpdate";
        return true;
    }
    // The requirements are those of the arena's level.
    if (const Ref<campaign::LevelData> level = App::PvpManager().MultiplayerLevelData()) App::SetSelectedLevel(level);
    if (missions && App::User().IsUpgradeRequired()) {
        missions->ShowUpgradeRequired(retry);
        notStartedReason = "UpgradeNeeded";
        return true;
    }
    notStartedReason.clear();
    return false;
}

}  // namespace karvex::pvp
