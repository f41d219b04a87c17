#include "game/pvp/arena/arena_advisories.h"

#include "base/numbers.h"
#include "framework/core/services/player_prefs.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/campaign/map/missions.h"
#include "game/menus/popups/legal_popups.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::pvp {

bool ArenaAdvisories::IsUpgradeRecommendedDue() {
    // Never shown, or a stored date that does not read: it is due.
    const std::string shown = core::PlatformPrefs().GetString(UpgradeRecommendedShownKey);
    if (shown.empty()) return true;
    const std::optional<std::int64_t> binary = TryParseInt64(shown);
    if (!binary) return true;
    const TimeSpan since = App::DateTime().UtcNow() - DateTime::FromBinary(*binary);
    // A clock set back counts as a new period too.
    return since >= TimeSpan::FromHours(UpgradeRecommendedPeriodHours) || since < TimeSpan::Zero();
}

bool ArenaAdvisories::Check(ui::PopupFactory& popups, campaign::Missions* missions, const std::function<void()>& retry,
                            std::string& notStartedReason) {
    // A build that the configuration holds out of the arena cannot start a match: the force-update popup, which sends
    // the player to the store, as the tournament's start shows it. Until a match is asked for, the menus stay open.
    if (app::ForceUpdate::Get().ForceArenaUpdate) {
        if (const Ref<menus::ForceUpdatePopup> popup = popups.Get<menus::ForceUpdatePopup>()) {
            popup->SetInfo("ArenaUpdateRequired", true);
            popup->Show();
        }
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
    // A rifle short of what the level recommends is told at most once a tracked period; the popup's own start, and
    // the rifle it suggests, start the battle again rather than the level.
    if (missions && App::User().IsUpgradeRecommended() && IsUpgradeRecommendedDue()) {
        core::PlatformPrefs().SetString(UpgradeRecommendedShownKey,
                                        std::to_string(App::DateTime().UtcNow().ToBinary()));
        missions->ShowUpgradeRecommended(retry);
        notStartedReason = "UpgradeRecommended";
        return true;
    }
    notStartedReason.clear();
    return false;
}

}  // namespace karvex::pvp
