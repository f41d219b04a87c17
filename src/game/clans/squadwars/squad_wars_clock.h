#pragma once

#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"

namespace karvex::core {
class IRoutineHelper;
}

namespace karvex::clans {

/// Base of the war screens' presenters that keep a clock: `Step` runs at once and then once a second on the routine
/// helper, until it answers false or the clock is stopped.
class SquadWarsClock {
public:
    SquadWarsClock(const SquadWarsClock&) = delete;
    SquadWarsClock& operator=(const SquadWarsClock&) = delete;

    /// Stops the clock when it runs.
    void StopRoutine();
    void Dispose() { StopRoutine(); }
    /// For the squad-war tests, which see the clock stop.
    bool IsClockRunning() const { return _routine.IsRunning(); }

protected:
    explicit SquadWarsClock(core::IRoutineHelper& routineHelper) : _routineHelper(routineHelper) {}
    virtual ~SquadWarsClock();

    /// The first step at once, so that the clock never shows empty; the routine only while it goes on.
    void StartClock();
    /// One step of the clock; false once it has nothing more to count.
    virtual bool Step() = 0;

private:
    Routine ClockRoutine();

    core::IRoutineHelper& _routineHelper;
    RoutineHandle _routine;
};

}  // namespace karvex::clans
