#pragma once

#include <string>

#include "framework/remoteconfig/typed_config.h"

namespace karvex::challenges {

struct TournamentConfig;

/// The section "tournamentConfig" as the game server writes it, with the default of each key it leaves out.
struct TournamentConfigPayload : remoteconfig::BaseRemoteConfigPayload<TournamentConfig> {
    bool enabled = false;
    std::string tournamentEnergyFullMessageKey = "TournamentEnergyIsFull";
    std::string tournamentIsEndingMessageKey = "TournamentIsEnding";
    std::string tournamentHasEndedMessageKey = "TournamentHasEnded";
    float hoursBeforeEndToShowNotification = 1;
    int tournamentDuration = 604800;
    int tournamentCooldownTime = 0;
    int tournamentRankUpdateTime = 30;
    bool playButtonEnabled = true;
    std::string estimatedServerReturn = "2018-01-20 00:00:00";
    int matchToShowSubscriptionPopup = 0;
    int unlockRegion = 1;
    int unlockRegionChina = 1;
    int unlockSpecOps = 0;

    void Describe(Fields& fields);
    TournamentConfig Convert() const override;
};

/// The tournament's section of the game server's configuration. Without the section every value is zero or false, which
/// keeps the tournament off; a key missing from the section takes the payload's default. It is read from the member
/// "tournamentConfig" of the game server's configuration and published under its key "TournamentConfig".
struct TournamentConfig : remoteconfig::BackendConfig<TournamentConfig, "TournamentConfig"> {
    using Payload = TournamentConfigPayload;

    bool Enabled = false;
    std::string TournamentEnergyFullMessageKey;
    std::string TournamentIsEndingMessageKey;
    std::string TournamentHasEndedMessageKey;
    float HoursBeforeEndToShowNotification = 0;
    int TournamentDuration = 0;
    int TournamentCooldownTime = 0;
    int TournamentRankUpdateTime = 0;
    bool PlayButtonEnabled = false;
    std::string EstimatedServerReturn;
    int MatchToShowSubscriptionPopup = 0;
    int UnlockRegion = 0;
    int UnlockRegionChina = 0;
    int UnlockSpecOps = 0;

    /// Only the switch counts.
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        const auto* other = As<TournamentConfig>(otherRemoteConfig);
        // Compared with a configuration of another kind (a caller's mistake) it counts as changed, so that listeners
        // read afresh rather than miss a change.
        return !other || other->Enabled != Enabled;
    }
};

}  // namespace karvex::challenges
