#pragma once

#include "game/analytics/level_analytics.h"

namespace karvex::level {

class LevelController;

/// Reports one run of a city's mission: its start at once, and its outcome once.
class LevelAnalyticsTracker : public Tracked {
public:
    explicit LevelAnalyticsTracker(LevelController& levelController);

private:
    using LevelResult = analytics::LevelStatistics::LevelResult;

    void OnWin();
    void OnFail() { Complete(LevelResult::Lose); }
    void OnLevelQuitOrRetry() { Complete(LevelResult::DidNotComplete); }
    void OnPlayerShot() { ++_levelStatistics.ShotsFired; }
    void OnShotMissed() { ++_levelStatistics.MissedShots; }
    void Complete(LevelResult result);

    LevelController& _levelController;
    analytics::LevelStatistics _levelStatistics;
    bool _completed = false;
};

}  // namespace karvex::level
