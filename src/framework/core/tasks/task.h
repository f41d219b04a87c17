#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "engine/routines/waits.h"

namespace karvex::core {

class OperationCancelledError : public Error {
public:
    OperationCancelledError() : Error("The operation was canceled.") {}
};

class TimeoutError : public Error {
public:
    using Error::Error;
};

/// Something was used after it had been disposed of.
class ObjectDisposedError : public InvalidOperationError {
public:
    using InvalidOperationError::InvalidOperationError;
};

/// Whether the exception is a `Kind`.
template <class Kind>
bool IsException(const std::exception_ptr& exception) {
    try {
        if (exception) std::rethrow_exception(exception);
    } catch (const Kind&) {
        return true;
    } catch (...) {
    }
    return false;
}

/// "Type: message".
std::string ExceptionText(const std::exception_ptr& exception);

/// Keeps a failure so that it can be thrown again later. The same exception object is thrown again, so that handlers
/// see its own type and message. Exceptions here carry no stack trace, so there are no frames of the first throw to
/// keep and put before those of the second, and no marker line between them.
class ExceptionDispatchInfo {
public:
    /// Throws ArgumentError naming "source" when there is none.
    static ExceptionDispatchInfo Capture(std::exception_ptr source);

    /// No caller reads it yet: the tasks only throw the failure again.
    const std::exception_ptr& SourceException() const { return _exception; }
    [[noreturn]] void Throw() const;

private:
    explicit ExceptionDispatchInfo(std::exception_ptr exception) : _exception(std::move(exception)) {}

    std::exception_ptr _exception;
};

class Task;

/// What a caller asks of any task. The typed form of `OnFinished` is Task's own: a template cannot be virtual.
class ITask {
public:
    virtual ~ITask() = default;

    virtual bool IsFinished() const = 0;
    virtual bool IsCancelled() const = 0;
    /// True of a cancelled task too.
    virtual bool IsFaulted() const = 0;
    /// Reading it counts as having dealt with the failure.
    virtual std::exception_ptr Exception() const = 0;
    /// Throws what the task failed with; a cancellation is not thrown.
    virtual void Rethrow() const = 0;
    virtual void Cancel() = 0;
    /// Runs at once on a finished task.
    virtual Task& OnFinished(std::function<void(Task&)> action) = 0;
};

/// What a caller asks of a task with a result, besides the rest.
template <class TResult>
class ITaskOf {
public:
    virtual ~ITaskOf() = default;

    virtual const TResult& Result() const = 0;
};

/// Work that ends later, on the main thread; held by `shared_ptr`. A routine that awaits it resumes whatever the
/// outcome. A failure that nobody has read is thrown by `Dispose`, or else logged when the task goes.
class Task : public ITask, public Waitable, public std::enable_shared_from_this<Task> {
public:
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() override;

    bool IsFinished() const override { return _finished; }
    bool IsCancelled() const override;
    bool IsFaulted() const override { return _exception != nullptr; }
    std::exception_ptr Exception() const override;
    void Rethrow() const override;

    void Cancel() override;
    /// Cancels a running task. An override calls this one, which runs `OnDispose` and the base's own part.
    virtual void Dispose();
    bool IsDisposed() const { return _disposed; }

    Task& OnFinished(std::function<void(Task&)> action) override;

    /// Throws when the task is not a `T`, before the action is registered: registered first, the action could only
    /// fail when the task finishes, and that failure would reach whatever finished the task, and stop the others.
    template <std::derived_from<Task> T>
    T& OnFinished(std::function<void(T&)> action) {
        auto* self = dynamic_cast<T*>(this);
        if (!self) throw InvalidCastError("The task is of another type");
        OnFinished([action = std::move(action)](Task& task) { action(static_cast<T&>(task)); });
        return *self;
    }

    bool KeepWaiting() override { return !_finished; }

protected:
    Task() = default;

    /// The first outcome wins.
    virtual void Finish(bool ranToCompletion);
    virtual void Throw(std::exception_ptr exception);
    /// A class that overrides this calls `LogIfUnobserved` from its own destructor.
    virtual bool ShouldObserveException(const std::exception_ptr& exception) const;
    /// What a derived task releases when it is disposed of. The base's own part of disposal (the one-time flag and
    /// the unobserved failure) stays in `Dispose`, so that a derived task releasing its parts here cannot leave it out;
    /// the destructor, which stands for the finalizer, runs only that part (see ShouldObserveException).
    virtual void OnDispose() {}
    void LogIfUnobserved();
    [[noreturn]] void ThrowNoResult() const;

private:
    void ThrowIfUnobserved() const;

    std::vector<std::function<void(Task&)>> _onFinished;
    std::exception_ptr _exception;
    mutable bool _exceptionObserved = false;
    /// Set only when the task failed through Throw: Rethrow throws that failure again, and nothing else.
    std::optional<ExceptionDispatchInfo> _exceptionDispatchInfo;
    bool _finished = false;
    bool _ranToCompletion = false;
    bool _disposed = false;
};

/// A task with a result. A class and a template cannot share the name Task, so this one is TaskOf.
template <class T>
class TaskOf : public Task, public ITaskOf<T> {
public:
    const T& Result() const override {
        if (!_result) ThrowNoResult();
        return *_result;
    }

protected:
    void SetResult(T result) {
        if (_result) throw InvalidOperationError("Result already set");
        _result.emplace(std::move(result));
    }

private:
    /// Holding a value is what says that a result has been stored.
    std::optional<T> _result;
};

template <>
class TaskOf<void> : public Task {};

/// A task that its owner completes or fails by hand.
template <class T = void>
class ActionTask : public TaskOf<T> {
public:
    void Complete()
        requires std::is_void_v<T>
    {
        this->Finish(true);
    }

    template <class Value = T>
        requires(!std::is_void_v<T>)
    void Complete(Value result) {
        this->SetResult(std::move(result));
        this->Finish(true);
    }

    using Task::Throw;

    template <std::derived_from<std::exception> Failure>
    void Throw(Failure failure) {
        Throw(std::make_exception_ptr(std::move(failure)));
    }
};

}  // namespace karvex::core
