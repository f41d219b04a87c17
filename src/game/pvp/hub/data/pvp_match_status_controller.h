#pragma once

#include "base/date_time.h"
#include "base/signal.h"
#include "engine/routines/routine_handle.h"
#include "game/app/services/routine_runner.h"

namespace karvex::pvp {

/// Waits, in game time, for the end of a match of the player's that the server says is still under way, and tells
/// when it has passed so that the hub can fetch again.
class PvpMatchStatusController : public Tracked {
public:
    explicit PvpMatchStatusController(app::IRoutineRunner& routineRunner) : _routineRunner(routineRunner) {}
    /// Disposes the controller, so that no wait outlives it.
    ~PvpMatchStatusController() override;

    Signal<> OnMatchEnd;

    /// The end of the match the player is still bound to; the minimum until the server has said.
    DateTime EndOfMatchDateTime() const { return _endOfMatchDateTime; }
    /// Keeps the end and, when it is ahead and no wait runs yet, waits for it.
    void ScheduleSync(DateTime endOfMatch);
    void StopSyncSchedule();
    void Dispose();

private:
    static Routine WaitForMatchEnd(Ref<PvpMatchStatusController> self, double seconds);

    DateTime _endOfMatchDateTime;
    app::IRoutineRunner& _routineRunner;
    RoutineHandle _forceSyncRoutine;
};

}  // namespace karvex::pvp
