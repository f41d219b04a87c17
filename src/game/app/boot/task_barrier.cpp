#include "game/app/boot/task_barrier.h"

#include <algorithm>

#include "base/log.h"

namespace karvex::app {

void TaskBarrier::AddTasks(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) AddTask(key);
}

void TaskBarrier::SetTaskDone(const std::string& key) {
    const auto task = _taskFinished.find(key);
    if (task == _taskFinished.end()) {
        Log::Info("[TaskBarrier] TaskDone - task not found: {}", key);
        return;
    }
    task->second = true;
    if (!AreAllTasksCompleted()) return;

    // The callbacks run from a copy, and the list is emptied only once all have run: one that throws leaves it whole,
    // one that marks a task done again finds it still full and runs it a second time inside its own call, and one
    // that adds a callback to this barrier has it emptied with the rest.
    const auto callbacks = _completionCallbacks;
    for (const auto& callback : callbacks) callback();
    ClearCompletionCallbacks();
}

bool TaskBarrier::AreAllTasksCompleted() const {
    return std::ranges::all_of(_taskFinished, [](const auto& task) { return task.second; });
}

void TaskBarrier::AddCompletionCallback(std::function<void()> callback) {
    _completionCallbacks.push_back(std::move(callback));
}

}  // namespace karvex::app
