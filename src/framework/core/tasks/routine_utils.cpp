#include "framework/core/tasks/routine_utils.h"

#include "engine/scene/time.h"

namespace karvex::core::RoutineUtils {

Routine RunOverTime(float duration, std::function<void(float)> update, std::function<void()> onComplete) {
    for (float elapsed = 0; elapsed <= duration; elapsed += Time::DeltaTime()) {
        // Without a duration the run is over at once: 0 / 0 would hand the callback a progress that is not a number.
        update(duration > 0 ? elapsed / duration : 1);
        co_await NextFrame();
    }
    update(1);
    if (onComplete) onComplete();
}

Routine RunWhenConditionIsMet(std::function<bool()> condition, float delayUntilAction,
                              std::function<void()> onConditionMet) {
    co_await Until(std::move(condition));
    if (delayUntilAction > 0) co_await Seconds(delayUntilAction);
    if (onConditionMet) onConditionMet();
}

Routine RunWhenConditionIsMet(std::function<bool()> condition, std::function<void()> onConditionMet) {
    return RunWhenConditionIsMet(std::move(condition), 0, std::move(onConditionMet));
}

Routine RunAfterSeconds(float seconds, std::function<void()> onComplete) {
    co_await Seconds(seconds);
    onComplete();
}

}  // namespace karvex::core::RoutineUtils
