/*
 * Turns the last synchronised run into at most one local notification, timed from the last entry:
 * an entry at 12:00 with a delay of 3600 seconds fires at 13:00.
 */
#include "game/pvp/arenachallenge/arena_challenge_notification.h"

#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"

namespace karvex::pvp {

using localization::Localization;

std::vector<support::SimpleNotification> ArenaChallengeNotification::Notifications() const {
    if (!_data) return {};
    const metagame::ArenaChallengeProgressData& progress = _data->Progress;
    const DateTime fireTime = progress.lastEntryTime.AddSeconds(_data->Config.freeEntryDelayInSeconds);
    // The comparison is strict, so a fire time equal to now already counts as past.
    if (!(App::DateTime().UtcNow() < fireTime) || progress.currentlyInChallenge) return {};
    return {{Localization::Get("ac_notification_free_entry_title"),
             Localization::Get("ac_notification_free_entry_message"), fireTime, freeArenaChallengeNotification}};
}

}  // namespace karvex::pvp
