#include "game/metagame/connection/backoff_delayer.h"

#include <cmath>

namespace karvex::metagame {

ExponentialBackoffDelayer::ExponentialBackoffDelayer(core::IRoutineHelper& routineHelper, float exponentiationBaseDelay,
                                                     float delayMultiplier)
    : _routineHelper(&routineHelper),
      _exponentiationBaseDelay(exponentiationBaseDelay),
      _delayMultiplier(delayMultiplier) {}

ExponentialBackoffDelayer::~ExponentialBackoffDelayer() {
    StopRoutine();
}

void ExponentialBackoffDelayer::ActionWithExponentialBackoff(std::function<void()> action) {
    // Nor once the helper has gone with the application, as the application ends: nothing would run the routine.
    if (!action || _actionDelayRoutine || !_routineHelper) return;
    _actionDelayRoutine = _routineHelper->StartRoutine(RunAfter(GetNextConnectionDelay(), std::move(action)));
}

float ExponentialBackoffDelayer::GetNextConnectionDelay() {
    const int earlierTries = _tryCount++;
    return earlierTries == 0 ? 0
                             : _delayMultiplier * std::pow(_exponentiationBaseDelay, static_cast<float>(earlierTries));
}

void ExponentialBackoffDelayer::StopAndReset() {
    StopRoutine();
    _tryCount = 0;
}

// The handle alone is stopped once the helper is gone with the application.
void ExponentialBackoffDelayer::StopRoutine() {
    if (_routineHelper) {
        _routineHelper->StopRoutine(_actionDelayRoutine);
    } else {
        _actionDelayRoutine.Stop();
    }
}

Routine ExponentialBackoffDelayer::RunAfter(float delay, std::function<void()> action) {
    co_await Seconds(delay);
    _actionDelayRoutine = {};
    action();
}

}  // namespace karvex::metagame
