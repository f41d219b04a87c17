#include "game/pvp/arena/arena_advisories.h"

#include "base/numbers.h"
#include "framework/core/services/player_prefs.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/campaign/map/missions.h"
#include "game/menus/popups/dialog_popup.h"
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
    // A build that the configuration holds out of the arena cannot start a match. Said in a dialog that closes: the
    // force-update popup cannot be closed, and an update that only the arena needs must leave the rest playable.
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
