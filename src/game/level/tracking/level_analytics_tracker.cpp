#include "game/level/tracking/level_analytics_tracker.h"

#include "framework/core/time/trusted_clock.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::level {

LevelAnalyticsTracker::LevelAnalyticsTracker(LevelController& levelController) : _levelController(levelController) {
    _levelStatistics.StartedTime = core::TrustedClock::UtcNow();
    _levelStatistics.PlayerWeapon = levelController.PlayerWeapon();
    analytics::LevelAnalytics::CityMissionStart(*LevelController::Data());

    levelController.OnWin.Subscribe(this, &LevelAnalyticsTracker::OnWin);
    levelController.OnFail.Subscribe(this, &LevelAnalyticsTracker::OnFail);
    levelController.OnLevelQuit.Subscribe(this, &LevelAnalyticsTracker::OnLevelQuitOrRetry);
    levelController.OnLevelRetry.Subscribe(this, &LevelAnalyticsTracker::OnLevelQuitOrRetry);
    levelController.PlayerShot.Subscribe(this, &LevelAnalyticsTracker::OnPlayerShot);
    levelController.ShotMissed.Subscribe(this, &LevelAnalyticsTracker::OnShotMissed);
}

void LevelAnalyticsTracker::OnWin() {
    analytics::Analytics::FTUE().LevelSteps(*LevelController::Data());
    Complete(LevelResult::Win);
}

void LevelAnalyticsTracker::Complete(LevelResult result) {
    if (std::exchange(_completed, true)) return;
    const campaign::LevelData& level = *LevelController::Data();
    _levelStatistics.TimeRemaining = _levelController.GetRemainingTime();
    _levelStatistics.Attempts = level.NumberOfStarts();
    _levelStatistics.HeadShots = level.RecentHeadshots();
    _levelStatistics.FinishedTime = core::TrustedClock::UtcNow();
    _levelStatistics.Result = result;
    analytics::LevelAnalytics::CityMissionComplete(level, _levelStatistics);
}

}  // namespace karvex::level
