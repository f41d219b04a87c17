/*
 * Moves, enters and destroys coroutine frames, and lets a handle stop or await its run through the
 * scheduler.
 */
#include "engine/routines/routine.h"

#include "engine/routines/routine_scheduler.h"

namespace karvex {

namespace detail {

RoutineFrame::RoutineFrame(RoutineFrame&& other) noexcept
    : _handle(std::exchange(other._handle, nullptr)), _promise(std::exchange(other._promise, nullptr)) {}

RoutineFrame& RoutineFrame::operator=(RoutineFrame&& other) noexcept {
    // The old frame ends up in this local and is destroyed on return, once this object already
    // holds the new one.
    RoutineFrame previous(std::move(other));
    std::swap(_handle, previous._handle);
    std::swap(_promise, previous._promise);
    return *this;
}

RoutineFrame::~RoutineFrame() {
    if (_handle) _handle.destroy();
}

void RoutineFrame::await_suspend(std::coroutine_handle<> caller) const noexcept {
    // No continuation is set here, so the step loop simply resumes the caller.
    if (_handle.done()) return;
    _promise->caller = caller;
    ContinueRoutineWith(_handle);
}

void RoutineFrame::RethrowFailure() const {
    if (_promise && _promise->failure) std::rethrow_exception(_promise->failure);
}

}  // namespace detail

bool RoutineHandle::IsRunning() const {
    return _run && !_run->ended;
}

void RoutineHandle::Stop() {
    // Cleared first, because stopping may destroy the frame that holds this handle.
    if (const auto run = std::exchange(_run, nullptr)) RoutineScheduler::Stop(*run);
}

void RoutineHandle::await_suspend(std::coroutine_handle<>) const {
    RoutineScheduler::Get().Await(_run);
}

}  // namespace karvex
