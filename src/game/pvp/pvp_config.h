#pragma once

#include <string>

#include "framework/remoteconfig/typed_config.h"

namespace karvex::pvp {

/// The client configuration of PvP: who may play it, and how its weeks run.
struct PvpConfig : remoteconfig::ClientConfig<PvpConfig, "PvpConfig"> {
    /// Switches PvP off for everyone.
    bool ForceDisable = false;
    bool IsPlayButtonEnabled = true;
    /// The 0-based city whose spec ops open PvP, and how many of them.
    int UnlockRegion = 0;
    int UnlockSpecOps = 2;
    /// The 0-based city, and in it the spec ops or mission, from which the arena's content is fetched in the
    /// background; never later than PvP opens.
    int BundleDownloadRegion = 0;
    int BundleDownloadSpecOps = 1;
    int BundleDownloadNormalLevel = 4;
    /// When the first weekly PvP event began (ISO 8601, UTC), and how long each lasts.
    std::string PvpStartDate = "2024-01-01T00:00:00Z";
    double PvpEventDuration = 604800;
    /// After so many matches the subscription popup is offered once.
    int MatchToShowSubscriptionPopup = 3;

    void Describe(Fields& fields) {
        fields("ForceDisable", ForceDisable);
        fields("IsPlayButtonEnabled", IsPlayButtonEnabled);
        fields("UnlockRegion", UnlockRegion);
        fields("UnlockSpecOps", UnlockSpecOps);
        fields("BundleDownloadRegion", BundleDownloadRegion);
        fields("BundleDownloadSpecOps", BundleDownloadSpecOps);
        fields("BundleDownloadNormalLevel", BundleDownloadNormalLevel);
        fields("PvpStartDate", PvpStartDate);
        fields("PvpEventDuration", PvpEventDuration);
        fields("MatchToShowSubscriptionPopup", MatchToShowSubscriptionPopup);
    }
};

}  // namespace karvex::pvp
