#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routines/routine.h"

namespace karvex {

class Component;

enum class RoutinePass { Frame, FixedStep, EndOfFrame };

/// One started routine, with the routines that it awaits in place.
struct detail::RoutineRun {
    struct Wait {
        WaitKind kind = WaitKind::None;
        /// The instant at which a wait on a clock ends.
        double until = 0;
        int firstFrame = 0;
        std::uint64_t pass = 0;
        bool (*isOver)(void*) = nullptr;
        void* context = nullptr;
    };

    Routine routine;
    /// The innermost routine, which the next step resumes; none once the outermost has ended.
    std::coroutine_handle<> next;
    Wait wait;
    Component* owner = nullptr;
    /// Kept alive here, because the handle that is awaited may be cleared meanwhile.
    std::shared_ptr<RoutineRun> awaited;
    std::vector<std::weak_ptr<RoutineRun>> awaitedBy;
    bool stepping = false;
    bool ended = false;
};

/// Resumes the routines, in the order of their starts. Game code goes through `Component::StartRoutine`.
class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    RoutineHandle Start(Component& owner, Routine routine);
    void StopAll(const Component& owner);
    static void Stop(detail::RoutineRun& run);
    void Resume(RoutinePass pass);

    /// Makes the routine whose step is running wait.
    void Suspend(detail::RoutineRun::Wait wait);
    void ContinueWith(std::coroutine_handle<> next);
    /// Makes the routine whose step is running wait for another's end.
    void Await(const std::shared_ptr<detail::RoutineRun>& other);

private:
    using Run = std::shared_ptr<detail::RoutineRun>;

    bool IsDue(detail::RoutineRun& run, RoutinePass pass) const;
    void Step(Run run);

    std::vector<Run> _runs;
    Run _stepping;
    std::uint64_t _pass = 0;
};

}  // namespace karvex
