#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace karvex::metagame {

/// Spaces attempts in game time: the first in the next frame, the n-th retry after multiplier * base^n seconds.
class ExponentialBackoffDelayer {
public:
    ExponentialBackoffDelayer(Component& routineHost, float exponentiationBaseDelay, float delayMultiplier);
    ~ExponentialBackoffDelayer() { _actionDelayRoutine.Stop(); }

    /// Does nothing, and counts no try, while an earlier action is waiting.
    void ActionWithExponentialBackoff(std::function<void()> action);
    /// Counts a try without scheduling anything.
    float GetNextConnectionDelay();
    void StopAndReset();
    int TryCount() const { return _tryCount; }
    bool IsWaiting() const { return static_cast<bool>(_actionDelayRoutine); }

private:
    Routine RunAfter(float delay, std::function<void()> action);

    Ref<Component> _routineHost;
    float _exponentiationBaseDelay;
    float _delayMultiplier;
    RoutineHandle _actionDelayRoutine;
    int _tryCount = 0;
};

}  // namespace karvex::metagame
