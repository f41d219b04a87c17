/*
 * Collects actions under a lock and runs them outside it, so a running action can post another
 * without deadlock.
 */
#include "framework/core/dispatch/action_queue.h"

#include "base/log.h"
#include "framework/core/tasks/task.h"

namespace karvex::core {

void ActionQueue::Post(std::function<void()> action) {
    const std::lock_guard lock(_mutex);
    _actions.push_back(std::move(action));
}

void ActionQueue::TakePosted() {
    const std::lock_guard lock(_mutex);
    // Drops what a failed unguarded pass left behind, so that the swap gives _actions an empty
    // list.
    _actionsCopy.clear();
    _actions.swap(_actionsCopy);
}

void ActionQueue::RunGuarded(std::string_view errorPrefix) {
    TakePosted();
    for (std::function<void()>& action : _actionsCopy) {
        try {
            // Emptying the slot frees the action's captures once it has run, not at the next pass.
            std::exchange(action, nullptr)();
        } catch (...) {
            Log::Error("{}{}", errorPrefix, ExceptionText(std::current_exception()));
        }
    }
}

void ActionQueue::RunUnguarded() {
    TakePosted();
    for (std::function<void()>& action : _actionsCopy) std::exchange(action, nullptr)();
}

}  // namespace karvex::core
