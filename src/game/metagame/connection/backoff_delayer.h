#pragma once

#include <functional>

#include "framework/core/tasks/routine_helper.h"

namespace karvex::metagame {

/// Spaces attempts in game time: the first in the next frame, the n-th retry after multiplier * base^n seconds.
class ExponentialBackoffDelayer {
public:
    ExponentialBackoffDelayer(core::IRoutineHelper& routineHelper, float exponentiationBaseDelay,
                              float delayMultiplier);
    ~ExponentialBackoffDelayer();

    /// Does nothing, and counts no try, while an earlier action is waiting.
    void ActionWithExponentialBackoff(std::function<void()> action);
    /// Counts a try without scheduling anything.
    float GetNextConnectionDelay();
    void StopAndReset();
    int TryCount() const { return _tryCount; }
    bool IsWaiting() const { return static_cast<bool>(_actionDelayRoutine); }

private:
    void StopRoutine();
    Routine RunAfter(float delay, std::function<void()> action);

    Ref<core::IRoutineHelper> _routineHelper;
    float _exponentiationBaseDelay;
    float _delayMultiplier;
    RoutineHandle _actionDelayRoutine;
    int _tryCount = 0;
};

}  // namespace karvex::metagame
