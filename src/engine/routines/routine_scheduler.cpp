/*
 * Drives started routines from one wait to the next. Start runs a routine up to its first wait;
 * Resume then visits the runs once per pass and steps those that IsDue picks. During a step
 * _stepping names the run, and awaiters reach it through the free functions at the end, which
 * record either a wait or the coroutine to resume next. Those functions therefore need a step in
 * progress.
 */
#include "engine/routines/routine_scheduler.h"

#include <algorithm>

#include "engine/scene/frame_clock.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_runtime.h"
#include "engine/scene/time.h"

namespace karvex {

using detail::RoutineRun;
using detail::WaitKind;

namespace {

Global<RoutineScheduler> scheduler;

bool HasEnded(void* run) {
    return static_cast<RoutineRun*>(run)->ended;
}

bool IsFrameWaitOver(const RoutineRun::Wait& wait) {
    const FrameClock& clock = FrameClock::Get();
    if (clock.frameCount < wait.firstFrame) return false;
    switch (wait.kind) {
        case WaitKind::Frames: return true;
        case WaitKind::GameTime: return clock.time + FrameClock::Tolerance >= wait.until;
        case WaitKind::RealTime: return clock.Realtime() + FrameClock::Tolerance >= wait.until;
        case WaitKind::Condition: return wait.isOver(wait.context);
        default: return false;
    }
}

}  // namespace

RoutineScheduler& RoutineScheduler::Get() {
    return *scheduler;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine) return {};
    auto run = std::make_shared<RoutineRun>();
    run->next = routine._handle;
    run->routine = std::move(routine);
    run->owner = &owner;
    // Listed before its first step, so that a StopAll made within that step finds it.
    _runs.push_back(run);
    Step(run);
    return RoutineHandle(std::move(run));
}

void RoutineScheduler::StopAll(const Component& owner) {
    // By index: the destructors of a stopped routine may start others.
    const std::size_t count = _runs.size();
    for (std::size_t index = 0; index < count; ++index) {
        if (_runs[index]->owner == &owner) Stop(*_runs[index]);
    }
}

void RoutineScheduler::Stop(RoutineRun& run) {
    run.ended = true;
    // A coroutine must not be destroyed while it runs; Step sees the flag at the next suspension
    // and calls Stop again.
    if (run.stepping) return;
    run.awaited = nullptr;
    // Moved out first: its destructors may stop this run again, or drop the last handle to it.
    const Routine stopped = std::move(run.routine);
}

bool RoutineScheduler::IsDue(RoutineRun& run, RoutinePass pass) const {
    // A wait made during this pass carries its number, so a routine already stepped in the pass is
    // not resumed twice.
    if (run.ended || run.stepping || run.wait.pass == _pass) return false;
    if (pass == RoutinePass::FixedStep) return run.wait.kind == WaitKind::FixedStep;
    if (pass == RoutinePass::EndOfFrame) return run.wait.kind == WaitKind::EndOfFrame;

    // A condition is the routine's own code, so it too may throw, or stop the routine.
    bool due = false;
    run.stepping = true;
    try {
        due = IsFrameWaitOver(run.wait);
    } catch (...) {
        LogCallbackFailure(*run.owner);
        run.ended = true;
    }
    run.stepping = false;
    if (run.ended) Stop(run);
    return due && !run.ended;
}

void RoutineScheduler::Resume(RoutinePass pass) {
    ++_pass;
    // Runs started during the pass lie beyond this count; Start has already given them their first
    // step.
    const std::size_t count = _runs.size();
    for (std::size_t index = 0; index < count; ++index) {
        if (IsDue(*_runs[index], pass)) Step(_runs[index]);
    }
    std::erase_if(_runs, [](const Run& run) { return run->ended; });
}

void RoutineScheduler::Step(Run run) {
    // A step may start another routine, whose step nests inside this one, so the outer run is put
    // back afterwards.
    Run outer = std::exchange(_stepping, run);
    run->stepping = true;
    // Back to None, which keeps the loop below going. When A awaits B, next becomes B, and B's end
    // sets it back to A; the outermost has no caller, so its end leaves next null.
    run->wait = {};
    // Entering and leaving an awaited routine are suspensions without a wait.
    while (run->next && !run->ended && run->wait.kind == WaitKind::None) run->next.resume();
    run->stepping = false;
    _stepping = std::move(outer);
    if (run->next && !run->ended) return;

    CallGuarded(*run->owner, [&run](Component&) { run->routine.RethrowFailure(); });
    Stop(*run);
    for (const auto& entry : std::exchange(run->awaitedBy, {})) {
        const Run waiter = entry.lock();
        // The waiter may have moved on to another wait since it was listed, so its context must
        // still be this run. It resumes at once, not a frame later.
        if (waiter && !waiter->ended && !waiter->stepping && waiter->wait.context == run.get()) Step(waiter);
    }
}

void RoutineScheduler::Suspend(RoutineRun::Wait wait) {
    wait.pass = _pass;
    _stepping->wait = wait;
}

void RoutineScheduler::ContinueWith(std::coroutine_handle<> next) {
    _stepping->next = next;
}

void RoutineScheduler::Await(const Run& other) {
    other->awaitedBy.push_back(_stepping);
    // A run stopped outside its own step does not wake its waiters, so they also poll for its end
    // from the next frame on.
    detail::SuspendRoutineUntil(&HasEnded, other.get());
    _stepping->awaited = other;
}

void detail::SuspendRoutine(WaitKind kind, double amount) noexcept {
    RoutineRun::Wait wait{.kind = kind};
    // At frame 10, Frames(3) gives 13 and a clock wait 11, so even Seconds(0) cannot end in the
    // frame it began.
    wait.firstFrame = Time::FrameCount() + (kind == WaitKind::Frames ? static_cast<int>(amount) : 1);
    if (kind == WaitKind::GameTime) wait.until = Time::NowAsDouble() + amount;
    if (kind == WaitKind::RealTime) wait.until = Time::RealtimeSinceStartupAsDouble() + amount;
    scheduler->Suspend(wait);
}

void detail::SuspendRoutineUntil(bool (*isOver)(void*), void* context) noexcept {
    scheduler->Suspend(
        {.kind = WaitKind::Condition, .firstFrame = Time::FrameCount() + 1, .isOver = isOver, .context = context});
}

void detail::ContinueRoutineWith(std::coroutine_handle<> next) noexcept {
    scheduler->ContinueWith(next);
}

}  // namespace karvex
