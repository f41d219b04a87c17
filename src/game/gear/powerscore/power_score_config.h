#pragma once

#include "framework/remoteconfig/typed_config.h"

namespace karvex::gear {

/// Whether power scores are shown, and when their page opens.
struct PowerScoreConfig : remoteconfig::ClientConfig<PowerScoreConfig, "PowerScore"> {
    bool enabled = false;
    bool leaderboardsEnabled = false;
    /// Among the first city's normal missions, the one whose completion opens the power-score page.
    int minLevelIndexToAccessScorePage = 6;

    void Describe(Fields& fields);
};

}  // namespace karvex::gear
