#pragma once

#include <functional>

#include "engine/routines/routine.h"

/// Ready-made routines, in game time, for the caller to start.
namespace karvex::core::RoutineUtils {

/// Reports the progress each frame, from 0 to exactly 1.
Routine RunOverTime(float duration, std::function<void(float)> update, std::function<void()> onComplete = {});
Routine RunWhenConditionIsMet(std::function<bool()> condition, float delayUntilAction,
                              std::function<void()> onConditionMet = {});
Routine RunWhenConditionIsMet(std::function<bool()> condition, std::function<void()> onConditionMet);
Routine RunAfterSeconds(float seconds, std::function<void()> onComplete);

}  // namespace karvex::core::RoutineUtils
