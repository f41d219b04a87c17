/*
 * Takes a task from running to its one outcome and reports a failure that nobody has read. Throw
 * stores the failure and then goes through Finish, as Cancel does; Finish sets the finished flag
 * once and runs the waiting continuations. Dispose and the destructor share the disposed flag, so
 * an unread failure is thrown by the one or logged by the other, not both.
 */
#include "framework/core/tasks/task.h"

#include "base/log.h"
#include "base/type_name.h"

namespace karvex::core {

namespace {

// std::throw_with_nested takes the exception being handled as the cause, so the cause is thrown
// and caught first to make it the current one.
template <class Outer>
[[noreturn]] void ThrowWithCause(Outer outer, const std::exception_ptr& cause) {
    if (!cause) throw outer;
    try {
        std::rethrow_exception(cause);
    } catch (...) {
        std::throw_with_nested(std::move(outer));
    }
}

}  // namespace

std::string ExceptionText(const std::exception_ptr& exception) {
    try {
        if (exception) std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return TypeName(typeid(error)) + ": " + error.what();
    } catch (...) {
    }
    return "Unknown error";
}

Task::~Task() {
    LogIfUnobserved();
}

bool Task::IsCancelled() const {
    return _finished && !_ranToCompletion && (!_exception || IsException<OperationCancelledError>(_exception));
}

std::exception_ptr Task::Exception() const {
    _exceptionObserved = true;
    return _exception;
}

ExceptionDispatchInfo ExceptionDispatchInfo::Capture(std::exception_ptr source) {
    if (!source) throw ArgumentError("source");
    return ExceptionDispatchInfo(std::move(source));
}

void ExceptionDispatchInfo::Throw() const {
    std::rethrow_exception(_exception);
}

void Task::Rethrow() const {
    if (_exceptionDispatchInfo) _exceptionDispatchInfo->Throw();
}

void Task::Cancel() {
    if (!_finished) Finish(false);
}

void Task::Dispose() {
    Cancel();
    if (std::exchange(_disposed, true)) return;
    OnDispose();
    ThrowIfUnobserved();
}

Task& Task::OnFinished(std::function<void(Task&)> action) {
    if (_finished) {
        action(*this);
    } else {
        _onFinished.push_back(std::move(action));
    }
    return *this;
}

void Task::Finish(bool ranToCompletion) {
    // Set before the continuations run, so that an action which one of them adds runs at once;
    // added to the emptied list, it would never be called.
    if (std::exchange(_finished, true)) return;
    _ranToCompletion = ranToCompletion;
    if (!ranToCompletion && !_exception) _exception = std::make_exception_ptr(OperationCancelledError());
    // A continuation may let go of the last pointer to this task.
    const std::shared_ptr<Task> keepAlive = weak_from_this().lock();
    for (const auto& action : std::exchange(_onFinished, {})) action(*this);
}

void Task::Throw(std::exception_ptr exception) {
    if (_finished) return;
    // Captured first: a missing exception is refused before the task changes.
    ExceptionDispatchInfo info = ExceptionDispatchInfo::Capture(exception);
    // Stored before Finish, which fills in a cancellation when it finds no exception.
    _exception = std::move(exception);
    _exceptionDispatchInfo = std::move(info);
    Finish(false);
}

bool Task::ShouldObserveException(const std::exception_ptr& exception) const {
    return !IsException<OperationCancelledError>(exception);
}

void Task::ThrowIfUnobserved() const {
    if (_exception && !_exceptionObserved && ShouldObserveException(_exception)) {
        ThrowWithCause(Error("Unobserved exception"), _exception);
    }
}

void Task::LogIfUnobserved() {
    // Setting the flag here also keeps the base destructor from logging again after a derived
    // destructor has called this.
    if (std::exchange(_disposed, true) || !_exception) return;
    Log::Catching([this] { ThrowIfUnobserved(); }, ExceptionText(_exception));
}

void Task::ThrowNoResult() const {
    // Exception() marks the failure as read, since it travels on as the cause of this error.
    ThrowWithCause(InvalidOperationError("No result"), IsFaulted() ? Exception() : nullptr);
}

}  // namespace karvex::core
