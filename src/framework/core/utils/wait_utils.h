#pragma once

#include <functional>

#include "engine/routines/routine.h"

// Routines that wait, for the caller to start. Actions may be empty; conditions may not.

namespace karvex::core::KarvexUtils {

/// Real time. Does not wait for 0 seconds or less.
Routine WaitForSecondsNoTimeScale(float seconds);
/// Real time, cut short once the condition holds.
Routine WaitForSecondsOrCondition(float seconds, std::function<bool()> condition);
/// The fewest fixed steps that add up to the time.
Routine WaitForSecondsFixed(float seconds);
Routine WaitForSecondsFixed(float seconds, std::function<bool()> breakCheck);

// Exactly one of the two actions runs; time running out wins over the break check.
Routine WaitForSecondsRealtimeAndExecuteActionOrBreak(float seconds, std::function<void()> action,
                                                      std::function<bool()> breakCheck,
                                                      std::function<void()> actionExecuteAfterBreak);
Routine WaitForSecondsFixedAndExecuteActionOrBreak(float seconds, std::function<void()> action,
                                                   std::function<bool()> breakCheck,
                                                   std::function<void()> actionExecuteAfterBreak);

/// Game time.
Routine WaitAndExecuteAction(float delay, std::function<void()> action);
/// Real time.
Routine WaitForSecondsNoTimeScaleExecuteAction(float delay, std::function<void()> action);
/// After exactly so many frames; at once for 0 or fewer.
Routine WaitForFramesAndExecutAction(int framesCount, std::function<void()> action);

}  // namespace karvex::core::KarvexUtils
