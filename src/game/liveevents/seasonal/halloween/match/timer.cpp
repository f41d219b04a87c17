/*
 * Idles until `RunTimer` loads the configured length, then counts it down frame by frame.
 */
#include "game/liveevents/seasonal/halloween/match/timer.h"

#include "engine/scene/time.h"

namespace karvex::liveevents::halloween {

KARVEX_COMPONENT(HalloweenLiveEventMatchTimer);

void HalloweenLiveEventMatchTimer::Describe(Fields& fields) {
    fields("matchTimeSeconds", _matchTimeSeconds);
}

void HalloweenLiveEventMatchTimer::RunTimer() {
    _isTimerRunning = true;
    _timeLeft = _matchTimeSeconds;
}

void HalloweenLiveEventMatchTimer::OnUpdate() {
    if (!_isTimerRunning) return;
    _timeLeft -= Time::DeltaTime();
    // Not clamped: with 0.01 left, a frame of 0.03 reports -0.02.
    if (TimerUpdated.HasSubscribers()) TimerUpdated({.TimeLeft = _timeLeft, .MatchDuration = _matchTimeSeconds});
    if (_timeLeft > 0) return;
    // State is settled before the signal, so a `TimerFinished` listener may call `RunTimer` and
    // keep its new run.
    _isTimerRunning = false;
    _timeLeft = 0;
    TimerFinished();
}

}  // namespace karvex::liveevents::halloween
