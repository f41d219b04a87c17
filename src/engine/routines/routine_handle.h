#pragma once

#include <coroutine>
#include <memory>

namespace karvex {

class RoutineScheduler;

namespace detail {
struct RoutineRun;
}

/// Names a started routine. Dropping the handle leaves the routine running; `co_await handle` waits for its end.
class RoutineHandle {
public:
    RoutineHandle() = default;

    /// Whether the handle is set; it stays set after the routine has ended.
    explicit operator bool() const { return _run != nullptr; }
    bool IsRunning() const;
    /// Ends the routine, if any, and clears the handle. Safe inside the routine: it ends at its next wait.
    void Stop();

    bool operator==(const RoutineHandle&) const = default;

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;

    explicit RoutineHandle(std::shared_ptr<detail::RoutineRun> run) : _run(std::move(run)) {}

    std::shared_ptr<detail::RoutineRun> _run;
};

}  // namespace karvex
