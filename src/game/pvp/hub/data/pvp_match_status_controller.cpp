#include "game/pvp/hub/data/pvp_match_status_controller.h"

#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"

namespace karvex::pvp {

PvpMatchStatusController::~PvpMatchStatusController() {
    Dispose();
}

void PvpMatchStatusController::ScheduleSync(DateTime endOfMatch) {
    _endOfMatchDateTime = endOfMatch;
    const double seconds = (endOfMatch - App::DateTime().UtcNow()).TotalSeconds();
    if (seconds <= 0 || _forceSyncRoutine.IsRunning()) return;
    _forceSyncRoutine = _routineRunner.StartRoutine(WaitForMatchEnd(Ref<PvpMatchStatusController>(this), seconds));
}

Routine PvpMatchStatusController::WaitForMatchEnd(Ref<PvpMatchStatusController> self, double seconds) {
    co_await Seconds(static_cast<float>(seconds));
    // The runner may outlive the controller by a frame.
    if (!self) co_return;
    // Cleared before the signal rather than after: a listener that schedules the next match's end must find no wait
    // running.
    self->_forceSyncRoutine = {};
    self->OnMatchEnd();
}

void PvpMatchStatusController::StopSyncSchedule() {
    _routineRunner.StopRoutine(_forceSyncRoutine);
    _forceSyncRoutine = {};
}

void PvpMatchStatusController::Dispose() {
    StopSyncSchedule();
}

}  // namespace karvex::pvp
