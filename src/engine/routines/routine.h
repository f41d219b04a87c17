#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

#include "engine/routines/routine_handle.h"
#include "engine/routines/waits.h"

namespace karvex {

namespace detail {

/// What the promises of all routines share: the way back to the routine that awaits this one.
struct RoutinePromise {
    struct ReturnToCaller {
        std::coroutine_handle<> caller;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept { ContinueRoutineWith(caller); }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    ReturnToCaller final_suspend() const noexcept { return {caller}; }
    void unhandled_exception() noexcept { failure = std::current_exception(); }

    std::coroutine_handle<> caller;
    std::exception_ptr failure;
};

/// Owns a routine's frame; destroying it runs the destructors of the routine's locals.
class RoutineFrame {
public:
    RoutineFrame() = default;
    RoutineFrame(std::coroutine_handle<> handle, RoutinePromise& promise) : _handle(handle), _promise(&promise) {}
    RoutineFrame(RoutineFrame&& other) noexcept;
    RoutineFrame& operator=(RoutineFrame&& other) noexcept;
    ~RoutineFrame();

    explicit operator bool() const { return static_cast<bool>(_handle); }

    bool await_ready() const noexcept { return !_handle; }
    void await_suspend(std::coroutine_handle<> caller) const noexcept;

protected:
    void RethrowFailure() const;

    std::coroutine_handle<> _handle;
    RoutinePromise* _promise = nullptr;

    friend class ::karvex::RoutineScheduler;
};

}  // namespace detail

/// Work spread over frames. It does nothing until it is started or awaited; awaiting runs it in place, and what it
/// throws reaches the routine that awaits it. Take parameters by value; a capturing lambda must not be a routine.
class [[nodiscard]] Routine : public detail::RoutineFrame {
public:
    struct promise_type : detail::RoutinePromise {
        Routine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this), *this}; }
        void return_void() const noexcept {}
    };

    using RoutineFrame::RoutineFrame;

    void await_resume() const { RethrowFailure(); }
};

/// A routine that ends with `co_return value`, which `co_await` gives to the routine that awaits it.
template <class T>
class [[nodiscard]] ValueRoutine : public detail::RoutineFrame {
public:
    struct promise_type : detail::RoutinePromise {
        ValueRoutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this), *this}; }
        void return_value(T result) { value.emplace(std::move(result)); }

        std::optional<T> value;
    };

    ValueRoutine(std::coroutine_handle<> handle, promise_type& promise) : RoutineFrame(handle, promise) {}

    T await_resume() const {
        RethrowFailure();
        return std::move(*static_cast<promise_type*>(_promise)->value);
    }
};

}  // namespace karvex
