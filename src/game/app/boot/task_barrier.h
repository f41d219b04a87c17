#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace karvex::app {

/// Runs its callbacks, once, when all of its named tasks are done. One of the small Selvane helpers, with the loading
/// progress types; the family has no namespace of its own, and lives beside the boot that alone uses it.
class TaskBarrier {
public:
    /// A task that is already there becomes pending again.
    void AddTask(const std::string& key) { _taskFinished[key] = false; }
    void AddTasks(const std::vector<std::string>& keys);
    void RemoveTask(const std::string& key) { _taskFinished.erase(key); }
    void SetTaskDone(const std::string& key);
    bool AreAllTasksCompleted() const;

    void AddCompletionCallback(std::function<void()> callback);
    void ClearCompletionCallbacks() { _completionCallbacks.clear(); }
    /// Forgets the callbacks and the tasks.
    void Dispose() {
        _completionCallbacks.clear();
        _taskFinished.clear();
    }

private:
    std::vector<std::function<void()>> _completionCallbacks;
    std::map<std::string, bool> _taskFinished;
};

}  // namespace karvex::app
