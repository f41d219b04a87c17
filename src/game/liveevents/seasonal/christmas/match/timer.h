#pragma once

#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"

namespace karvex::liveevents::christmas {

/// Counts a match down in game time, as the Halloween match's timer; its length comes in whole seconds.
class ChristmasLiveEventMatchTimer : public halloween::HalloweenLiveEventMatchTimer {
public:
    void Setup(const MatchTimerConfig& config) {
        HalloweenLiveEventMatchTimer::Setup({.MatchTimeSeconds = static_cast<float>(config.MatchTimeSeconds)});
    }
};

}  // namespace karvex::liveevents::christmas
