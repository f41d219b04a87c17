#pragma once

#include <concepts>
#include <coroutine>
#include <memory>
#include <utility>

namespace karvex {

namespace detail {

enum class WaitKind { None, Frames, FixedStep, EndOfFrame, GameTime, RealTime, Condition };

// These act on the routine whose step is running.
void SuspendRoutine(WaitKind kind, double amount = 0) noexcept;
void SuspendRoutineUntil(bool (*isOver)(void*), void* context) noexcept;
void ContinueRoutineWith(std::coroutine_handle<> next) noexcept;

}  // namespace detail

/// A wait on frames or on a clock; see the functions below.
struct [[nodiscard]] TimedWait {
    detail::WaitKind kind;
    double amount = 0;

    bool await_ready() const noexcept { return kind == detail::WaitKind::Frames && amount <= 0; }
    void await_suspend(std::coroutine_handle<>) const noexcept { detail::SuspendRoutine(kind, amount); }
    void await_resume() const noexcept {}
};

inline TimedWait NextFrame() {
    return {detail::WaitKind::Frames, 1};
}
/// Does not wait when `count` is 0 or less.
inline TimedWait Frames(int count) {
    return {detail::WaitKind::Frames, static_cast<double>(count)};
}
/// Resumes after the physics of the next fixed step.
inline TimedWait FixedStep() {
    return {detail::WaitKind::FixedStep};
}
/// Resumes after this frame has been drawn.
inline TimedWait EndOfFrame() {
    return {detail::WaitKind::EndOfFrame};
}
/// Game time. Lasts at least until the next frame.
inline TimedWait Seconds(float seconds) {
    return {detail::WaitKind::GameTime, seconds};
}
/// Real time, whatever the time scale. Lasts at least until the next frame.
inline TimedWait RealSeconds(float seconds) {
    return {detail::WaitKind::RealTime, seconds};
}

/// Waits until the condition holds. It is asked at once, then once a frame.
template <class Condition>
struct [[nodiscard]] ConditionWait {
    Condition condition;

    bool await_ready() { return static_cast<bool>(condition()); }
    void await_suspend(std::coroutine_handle<>) noexcept {
        detail::SuspendRoutineUntil([](void* self) { return static_cast<ConditionWait*>(self)->await_ready(); }, this);
    }
    void await_resume() const noexcept {}
};

template <class Condition>
ConditionWait<Condition> Until(Condition condition) {
    return {std::move(condition)};
}

template <class Condition>
auto While(Condition condition) {
    return Until([condition = std::move(condition)]() mutable { return !condition(); });
}

/// Base of what a routine can await directly or through a `shared_ptr`: tasks, loads, requests.
class Waitable {
public:
    /// Asked when the wait begins, then once a frame.
    virtual bool KeepWaiting() = 0;

protected:
    ~Waitable() = default;
};

inline auto operator co_await(Waitable& waitable) {
    return Until([&waitable] { return !waitable.KeepWaiting(); });
}

/// Keeps the object alive while waiting; an empty pointer does not wait.
template <std::derived_from<Waitable> T>
auto operator co_await(std::shared_ptr<T> waitable) {
    return Until([waitable = std::move(waitable)] { return !waitable || !waitable->KeepWaiting(); });
}

}  // namespace karvex
