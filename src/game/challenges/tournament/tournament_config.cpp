/*
 * Ties the tournament's settings to their field names and copies them into the configuration
 * object that the payload hands out. Both methods cover the same fourteen settings, so a new one
 * needs a line in each.
 */
#include "game/challenges/tournament/tournament_config.h"

namespace karvex::challenges {

void TournamentConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("tournamentEnergyFullMessageKey", tournamentEnergyFullMessageKey);
    fields("tournamentIsEndingMessageKey", tournamentIsEndingMessageKey);
    fields("tournamentHasEndedMessageKey", tournamentHasEndedMessageKey);
    // The string is the setting's outward name and is independent of the member beside it:
    // renaming the member alone leaves the data format as it was.
    fields("hoursBeforeEndToShowNotification", hoursBeforeEndToShowNotification);
    fields("tournamentDuration", tournamentDuration);
    fields("tournamentCooldownTime", tournamentCooldownTime);
    fields("tournamentRankUpdateTime", tournamentRankUpdateTime);
    fields("playButtonEnabled", playButtonEnabled);
    fields("estimatedServerReturn", estimatedServerReturn);
    fields("matchToShowSubscriptionPopup", matchToShowSubscriptionPopup);
    fields("unlockRegion", unlockRegion);
    fields("unlockRegionChina", unlockRegionChina);
    fields("unlockSpecOps", unlockSpecOps);
}

TournamentConfig TournamentConfigPayload::Convert() const {
    // Starts from the configuration's own defaults, so a setting that is not copied below would
    // silently keep its default.
    TournamentConfig config;
    config.Enabled = enabled;
    config.TournamentEnergyFullMessageKey = tournamentEnergyFullMessageKey;
    config.TournamentIsEndingMessageKey = tournamentIsEndingMessageKey;
    config.TournamentHasEndedMessageKey = tournamentHasEndedMessageKey;
    // Numbers and times pass through as they are, with no range check or change of unit.
    config.HoursBeforeEndToShowNotification = hoursBeforeEndToShowNotification;
    config.TournamentDuration = tournamentDuration;
    config.TournamentCooldownTime = tournamentCooldownTime;
    config.TournamentRankUpdateTime = tournamentRankUpdateTime;
    config.PlayButtonEnabled = playButtonEnabled;
    config.EstimatedServerReturn = estimatedServerReturn;
    config.MatchToShowSubscriptionPopup = matchToShowSubscriptionPopup;
    config.UnlockRegion = unlockRegion;
    // Both region settings are carried over side by side; no choice between them is made here.
    config.UnlockRegionChina = unlockRegionChina;
    config.UnlockSpecOps = unlockSpecOps;
    return config;
}

}  // namespace karvex::challenges
