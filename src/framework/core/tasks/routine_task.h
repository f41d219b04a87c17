#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/scene/component.h"
#include "framework/core/tasks/task.h"

namespace karvex::core {

/// A task that runs a routine, and fails with what the routine throws. Cancelling it stops the routine. If the engine
/// stops the routine, the task stays unfinished. The coroutine that Start makes is what the engine runs in its place.
template <class T = void>
class RoutineTask : public TaskOf<T> {
public:
    /// A typed task's result is the value that its routine returns. Routines here give their one value at their end
    /// rather than yielding it among their waits, so the value that ends the routine is the first and only one.
    using Body = std::conditional_t<std::is_void_v<T>, Routine, ValueRoutine<T>>;

    /// Runs the first step inside the call. The routine keeps the task alive.
    template <class Self = RoutineTask>
    static std::shared_ptr<Self> Start(Component& owner, Body body) {
        auto task = std::make_shared<Self>();
        RoutineTask& started = *task;
        started._routine = owner.StartRoutine(Run(task, std::move(body)));
        // A task cancelled inside the first step could not stop its routine then, since the handle was not yet known.
        if (task->IsFinished()) started._routine.Stop();
        return task;
    }

protected:
    void Finish(bool ranToCompletion) override {
        // Stopping the routine lets go of the pointer to this task that the routine holds.
        const auto keepAlive = this->shared_from_this();
        if (!ranToCompletion) _routine.Stop();
        Task::Finish(ranToCompletion);
    }

private:
    static Routine Run(std::shared_ptr<RoutineTask> task, Body body) {
        std::exception_ptr failure;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await body;
            } else {
                task->SetResult(co_await body);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        failure ? task->Throw(failure) : task->Finish(true);
    }

    RoutineHandle _routine;
};

inline std::shared_ptr<RoutineTask<>> StartTask(Component& owner, Routine routine) {
    return RoutineTask<>::Start(owner, std::move(routine));
}

template <class T>
std::shared_ptr<RoutineTask<T>> StartTask(Component& owner, ValueRoutine<T> routine) {
    return RoutineTask<T>::Start(owner, std::move(routine));
}

/// Lighter than a task: keeps the value that a routine gave, or the exception that ended it. Named for what it keeps,
/// since Routine is the engine's own name for a routine. The content-bundle manager loads its shipped bundles through
/// one, awaiting it through its handle.
template <class T>
class RoutineResult {
public:
    /// `body` gives a `T`, or an optional one if it may end without.
    template <class Given>
    static std::shared_ptr<RoutineResult> Start(Component& owner, ValueRoutine<Given> body) {
        auto result = std::make_shared<RoutineResult>();
        result->_routine = owner.StartRoutine(Run(result, std::move(body)));
        return result;
    }

    bool HasValue() const { return _value.has_value(); }

    const T& Value() const {
        if (_exception) std::rethrow_exception(_exception);
        if (!_value) throw InvalidOperationError("The routine gave no value");
        return *_value;
    }

    /// For awaiting or stopping the routine.
    RoutineHandle InternalRoutine() const { return _routine; }
    explicit operator RoutineHandle() const { return _routine; }

    /// Called once when the routine ends, but not when it is stopped.
    std::function<void()> Finished;

private:
    template <class Given>
    static Routine Run(std::shared_ptr<RoutineResult> result, ValueRoutine<Given> body) {
        try {
            result->_value = co_await body;
        } catch (...) {
            result->_exception = std::current_exception();
        }
        if (const auto callback = std::exchange(result->Finished, nullptr)) callback();
    }

    std::optional<T> _value;
    std::exception_ptr _exception;
    RoutineHandle _routine;
};

template <class T, class Given>
std::shared_ptr<RoutineResult<T>> StartRoutine(Component& owner, ValueRoutine<Given> routine) {
    return RoutineResult<T>::Start(owner, std::move(routine));
}

}  // namespace karvex::core
