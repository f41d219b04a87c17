#include "framework/core/utils/wait_utils.h"

#include "engine/scene/time.h"

namespace karvex::core::KarvexUtils {

namespace {

bool Never() {
    return false;
}

void RunIfSet(const std::function<void()>& action) {
    if (action) action();
}

Routine RunAfter(TimedWait wait, std::function<void()> action) {
    co_await wait;
    RunIfSet(action);
}

}  // namespace

Routine WaitForSecondsNoTimeScale(float seconds) {
    return WaitForSecondsOrCondition(seconds, Never);
}

Routine WaitForSecondsOrCondition(float seconds, std::function<bool()> condition) {
    const double start = Time::RealtimeSinceStartupAsDouble();
    while (!condition() && Time::RealtimeSinceStartupAsDouble() - start < seconds) co_await NextFrame();
}

Routine WaitForSecondsFixed(float seconds) {
    return WaitForSecondsFixed(seconds, Never);
}

Routine WaitForSecondsFixed(float seconds, std::function<bool()> breakCheck) {
    return WaitForSecondsFixedAndExecuteActionOrBreak(seconds, {}, std::move(breakCheck), {});
}

Routine WaitForSecondsRealtimeAndExecuteActionOrBreak(float seconds, std::function<void()> action,
                                                      std::function<bool()> breakCheck,
                                                      std::function<void()> actionExecuteAfterBreak) {
    const double end = Time::RealtimeSinceStartupAsDouble() + seconds;
    while (Time::RealtimeSinceStartupAsDouble() < end) {
        if (breakCheck()) co_return RunIfSet(actionExecuteAfterBreak);
        co_await NextFrame();
    }
    RunIfSet(action);
}

Routine WaitForSecondsFixedAndExecuteActionOrBreak(float seconds, std::function<void()> action,
                                                   std::function<bool()> breakCheck,
                                                   std::function<void()> actionExecuteAfterBreak) {
    for (float accumulated = 0; accumulated < seconds;) {
        if (breakCheck()) co_return RunIfSet(actionExecuteAfterBreak);
        accumulated += Time::FixedDeltaTime();
        co_await FixedStep();
    }
    RunIfSet(action);
}

Routine WaitAndExecuteAction(float delay, std::function<void()> action) {
    return RunAfter(Seconds(delay), std::move(action));
}

Routine WaitForSecondsNoTimeScaleExecuteAction(float delay, std::function<void()> action) {
    return RunAfter(RealSeconds(delay), std::move(action));
}

Routine WaitForFramesAndExecutAction(int framesCount, std::function<void()> action) {
    return RunAfter(Frames(framesCount), std::move(action));
}

}  // namespace karvex::core::KarvexUtils
