#pragma once

#include <functional>
#include <memory>

#include "framework/core/tasks/routine_task.h"

namespace karvex::core {

/// Logs a warning and answers true for a time-out or a disposed connection.
bool NoteDisconnection(const std::exception_ptr& exception);

/// A routine task to which a disconnection that nobody reads is only worth a warning.
template <class T = void>
class NetworkRoutineTask : public RoutineTask<T> {
public:
    ~NetworkRoutineTask() override { this->LogIfUnobserved(); }

private:
    bool ShouldObserveException(const std::exception_ptr& exception) const override {
        return !NoteDisconnection(exception) && Task::ShouldObserveException(exception);
    }
};

/// Runs a component's network routine as such a task. No feature of ours waits on a network routine of a component
/// yet: the handlers answer through callbacks, so only the framework's own tests start one.
inline std::shared_ptr<NetworkRoutineTask<>> StartNetworkTask(Component& owner, Routine routine) {
    return RoutineTask<>::Start<NetworkRoutineTask<>>(owner, std::move(routine));
}

template <class T>
std::shared_ptr<NetworkRoutineTask<T>> StartNetworkTask(Component& owner, ValueRoutine<T> routine) {
    return RoutineTask<T>::template Start<NetworkRoutineTask<T>>(owner, std::move(routine));
}

namespace NetworkUtils {

enum class ClientConnectOptions { Linear, Exponential };

/// Completes the task with whether the attempt succeeded; an attempt that fails or is cancelled counts as unsuccessful.
using ConnectAction = std::function<void(std::shared_ptr<ActionTask<bool>>)>;

/// Tries at most `maxRetries` + 1 times, at least two seconds of game time apart. The attempts run on `component`.
Routine TryConnectWithRetries(Ref<Component> component, float baseDelay, int maxRetries,
                              ClientConnectOptions retriesOptions, ConnectAction connectAction,
                              std::function<void()> onGiveUp = {});

}  // namespace NetworkUtils

}  // namespace karvex::core
