#include "game/metagame/connection/backoff_delayer.h"

#include <cmath>

namespace karvex::metagame {

ExponentialBackoffDelayer::ExponentialBackoffDelayer(Component& routineHost, float exponentiationBaseDelay,
                                                     float delayMultiplier)
    : _routineHost(&routineHost),
      _exponentiationBaseDelay(exponentiationBaseDelay),
      _delayMultiplier(delayMultiplier) {}

void ExponentialBackoffDelayer::ActionWithExponentialBackoff(std::function<void()> action) {
    if (!action || _actionDelayRoutine || !_routineHost) return;
    _actionDelayRoutine = _routineHost->StartRoutine(RunAfter(GetNextConnectionDelay(), std::move(action)));
}

float ExponentialBackoffDelayer::GetNextConnectionDelay() {
    const int earlierTries = _tryCount++;
    return earlierTries == 0 ? 0
                             : _delayMultiplier * std::pow(_exponentiationBaseDelay, static_cast<float>(earlierTries));
}

void ExponentialBackoffDelayer::StopAndReset() {
    _actionDelayRoutine.Stop();
    _tryCount = 0;
}

Routine ExponentialBackoffDelayer::RunAfter(float delay, std::function<void()> action) {
    co_await Seconds(delay);
    _actionDelayRoutine = {};
    action();
}

}  // namespace karvex::metagame
