#pragma once

#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace karvex::core {

/// Actions posted from any thread, for the main thread to run. What is posted during a pass waits for the next.
class ActionQueue {
public:
    /// The lock is its owner's: one for each dispatcher class, however many queues the class makes.
    explicit ActionQueue(std::mutex& lock) : _mutex(lock) {}

    void Post(std::function<void()> action);
    /// Logs each failure after the prefix, and goes on.
    void RunGuarded(std::string_view errorPrefix);
    /// A failure ends the pass and drops the rest of it.
    void RunUnguarded();

private:
    void TakePosted();

    std::mutex& _mutex;
    std::vector<std::function<void()>> _actions;
    std::vector<std::function<void()>> _actionsCopy;
};

}  // namespace karvex::core
