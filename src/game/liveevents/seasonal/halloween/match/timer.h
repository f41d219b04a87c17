#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"
#include "game/liveevents/seasonal/halloween/match/config.h"

namespace karvex::liveevents::halloween {

/// Counts a match down in game time; the match is won when it runs out.
class HalloweenLiveEventMatchTimer : public Component {
public:
    struct TimeUpdatedInfo {
        float TimeLeft = 0;
        float MatchDuration = 0;
    };

    /// Every frame while it runs, the last one with the time at 0 or below.
    Signal<const TimeUpdatedInfo&> TimerUpdated;
    /// Once a run, in the frame of the last update and after it.
    Signal<> TimerFinished;

    void Describe(Fields& fields) override;

    void Setup(const MatchTimerConfig& config) { _matchTimeSeconds = config.MatchTimeSeconds; }
    /// Starts again from the full length, whatever the state.
    void RunTimer();
    float MatchTimeSeconds() const { return _matchTimeSeconds; }

private:
    void OnUpdate() override;

    float _matchTimeSeconds = 0;
    bool _isTimerRunning = false;
    float _timeLeft = 0;
};

}  // namespace karvex::liveevents::halloween
