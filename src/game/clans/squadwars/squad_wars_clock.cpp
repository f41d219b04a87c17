/*
 * Drives a derived presenter's Step from a routine and keeps that routine's handle, through which
 * the clock is stopped or asked whether it runs.
 */
#include "game/clans/squadwars/squad_wars_clock.h"

#include "engine/routines/waits.h"
#include "framework/core/tasks/routine_helper.h"

namespace karvex::clans {

SquadWarsClock::~SquadWarsClock() {
    StopRoutine();
}

void SquadWarsClock::StopRoutine() {
    if (_routine.IsRunning()) _routineHelper.StopRoutine(_routine);
}

void SquadWarsClock::StartClock() {
    if (Step()) _routine = _routineHelper.StartRoutine(ClockRoutine());
}

Routine SquadWarsClock::ClockRoutine() {
    while (true) {
        co_await Seconds(1);
        if (!Step()) break;
    }
    // Cleared by the routine itself as it ends, so a later StopRoutine has nothing to stop.
    _routine = {};
}

}  // namespace karvex::clans
