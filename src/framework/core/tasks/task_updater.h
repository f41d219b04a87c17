#pragma once

#include <memory>
#include <vector>

#include "framework/core/singleton.h"

namespace karvex::core {

/// A task that has to poll something.
class IUpdatableTask {
public:
    virtual void Update() = 0;
    virtual bool IsDisposed() const = 0;

protected:
    ~IUpdatableTask() = default;
};

/// Updates the registered tasks once a frame, without keeping them alive.
class TaskUpdater : public AutoCreateSingleton<TaskUpdater> {
public:
    static void Register(std::weak_ptr<IUpdatableTask> task);

private:
    void OnCreate() override;
    void OnUpdate() override;

    std::vector<std::weak_ptr<IUpdatableTask>> _invokeList;
};

}  // namespace karvex::core
