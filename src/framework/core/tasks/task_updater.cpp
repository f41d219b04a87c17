#include "framework/core/tasks/task_updater.h"

#include "base/log.h"

namespace karvex::core {

KARVEX_COMPONENT(TaskUpdater);

void TaskUpdater::Register(std::weak_ptr<IUpdatableTask> task) {
    // Once the game is quitting no updater is made any more, and a task registered then is polled by nobody.
    if (const Ref<TaskUpdater> updater = Instance()) updater->_invokeList.push_back(std::move(task));
}

void TaskUpdater::OnCreate() {
    GetSceneObject().SetHidden(true);
    GetSceneObject().KeepAcrossScenes();
}

void TaskUpdater::OnUpdate() {
    // By index: a task that is registered during the pass is updated in it. Each task's failure is logged on its own:
    // one that threw out of the pass would keep every task after it from being polled, frame after frame, and the
    // list from being swept.
    for (std::size_t index = 0; index < _invokeList.size(); ++index) {
        if (const auto task = _invokeList[index].lock()) Log::Catching([&task] { task->Update(); });
    }
    std::erase_if(_invokeList, [](const std::weak_ptr<IUpdatableTask>& entry) {
        const auto task = entry.lock();
        return !task || task->IsDisposed();
    });
}

}  // namespace karvex::core
