/*
 * Reports a city mission to analytics as a start and an outcome, while other levels get a tracker
 * that stays silent. The start goes out as soon as the tracker is built, and the same statistics
 * object then gathers shots and misses until the run ends. Win, loss, quit and retry all lead to
 * Complete, which fills in the closing figures and sends them. Dispose only detaches the handlers
 * and sends nothing itself.
 */
#include "game/level/tracking/level_analytics_tracker.h"

#include "framework/core/time/trusted_clock.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::level {

std::unique_ptr<ILevelControllerAnalyticsTracker> LevelControllerAnalyticsTrackerFactory::Get(
    LevelController& levelController) {
    // A level scene played with no level chosen (a scene opened on its own) belongs to no city.
    const Ref<campaign::LevelData> level = LevelController::Data();
    if (level && level->BelongsToRegion()) return std::make_unique<CityMissionAnalyticsTracker>(levelController);
    return std::make_unique<NullLevelAnalyticsTracker>();
}

using CityMissionAnalyticsTracker = LevelControllerAnalyticsTrackerFactory::CityMissionAnalyticsTracker;

CityMissionAnalyticsTracker::CityMissionAnalyticsTracker(LevelController& levelController)
    : _levelController(levelController) {
    // The trusted clock behind `App::DateTime`.
    _levelStatistics.StartedTime = core::TrustedClock::UtcNow();
    _levelStatistics.PlayerWeapon = levelController.PlayerWeapon();
    // The level is dereferenced without a check here and in the handlers. The factory has already
    // made sure that there is one.
    analytics::LevelAnalytics::CityMissionStart(*LevelController::Data());

    levelController.OnFail.Subscribe(this, &CityMissionAnalyticsTracker::OnFail);
    levelController.OnWin.Subscribe(this, &CityMissionAnalyticsTracker::OnWin);
    levelController.OnLevelQuit.Subscribe(this, &CityMissionAnalyticsTracker::OnLevelQuitOrRetry);
    levelController.OnLevelRetry.Subscribe(this, &CityMissionAnalyticsTracker::OnLevelQuitOrRetry);
    levelController.PlayerShot.Subscribe(this, &CityMissionAnalyticsTracker::OnPlayerShot);
    levelController.ShotMissed.Subscribe(this, &CityMissionAnalyticsTracker::OnShotMissed);
}

void CityMissionAnalyticsTracker::Dispose() {
    // The controller owns its tracker and disposes it while it is being torn down, so it always exists here.
    _levelController.OnFail.Unsubscribe(this, &CityMissionAnalyticsTracker::OnFail);
    _levelController.OnWin.Unsubscribe(this, &CityMissionAnalyticsTracker::OnWin);
    _levelController.OnLevelQuit.Unsubscribe(this, &CityMissionAnalyticsTracker::OnLevelQuitOrRetry);
    _levelController.OnLevelRetry.Unsubscribe(this, &CityMissionAnalyticsTracker::OnLevelQuitOrRetry);
    _levelController.PlayerShot.Unsubscribe(this, &CityMissionAnalyticsTracker::OnPlayerShot);
    _levelController.ShotMissed.Unsubscribe(this, &CityMissionAnalyticsTracker::OnShotMissed);
}

void CityMissionAnalyticsTracker::OnWin() {
    // The first-time step is reported for wins only, ahead of the completion report.
    analytics::Analytics::FTUE().LevelSteps(*LevelController::Data());
    Complete(LevelResult::Win);
}

void CityMissionAnalyticsTracker::OnLevelQuitOrRetry() {
    // A run that ended in a win or a loss has been reported already.
    if (_levelController.State() == LevelController::LevelState::Ended) return;
    Complete(LevelResult::DidNotComplete);
}

void CityMissionAnalyticsTracker::Complete(LevelResult result) {
    const campaign::LevelData& level = *LevelController::Data();
    // These figures are kept by the controller and the level, so they are read at the end. Shots
    // and misses were already counted one event at a time: three PlayerShot events and one
    // ShotMissed raise ShotsFired by 3 and MissedShots by 1.
    _levelStatistics.TimeRemaining = _levelController.GetRemainingTime();
    _levelStatistics.Attempts = level.NumberOfStarts();
    _levelStatistics.HeadShots = level.RecentHeadshots();
    // Taken from the same clock as StartedTime, so the two can be subtracted to give the run's
    // length.
    _levelStatistics.FinishedTime = core::TrustedClock::UtcNow();
    _levelStatistics.Result = result;
    analytics::LevelAnalytics::CityMissionComplete(level, _levelStatistics);
}

}  // namespace karvex::level
