#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/analytics/level_analytics.h"

namespace karvex::shooting {
struct HitInfo;
}

namespace karvex::level {

class LevelController;

/// What a level controller holds of its analytics from the end of its set-up until its scene ends.
class ILevelControllerAnalyticsTracker {
public:
    virtual ~ILevelControllerAnalyticsTracker() = default;
    virtual void Dispose() = 0;
};

/// A city's missions are reported; every other level gets a tracker that reports nothing.
class LevelControllerAnalyticsTrackerFactory {
public:
    static std::unique_ptr<ILevelControllerAnalyticsTracker> Get(LevelController& levelController);

    class NullLevelAnalyticsTracker final : public ILevelControllerAnalyticsTracker {
    public:
        void Dispose() override {}
    };

    /// Reports one run of a city's mission: its start at once, and its outcome once.
    class CityMissionAnalyticsTracker final : public ILevelControllerAnalyticsTracker, public Tracked {
    public:
        explicit CityMissionAnalyticsTracker(LevelController& levelController);
        void Dispose() override;

    private:
        using LevelResult = analytics::LevelStatistics::LevelResult;

        void OnWin();
        /// The reason of the failure makes no difference to the report.
        void OnFail(const std::string& /*obj*/) { Complete(LevelResult::Lose); }
        void OnLevelQuitOrRetry();
        /// Every shot counts once, whatever it hit.
        void OnPlayerShot(const std::string& /*weaponId*/, const std::vector<shooting::HitInfo>& /*hits*/) {
            ++_levelStatistics.ShotsFired;
        }
        void OnShotMissed() { ++_levelStatistics.MissedShots; }
        void Complete(LevelResult result);

        LevelController& _levelController;
        analytics::LevelStatistics _levelStatistics;
    };
};

}  // namespace karvex::level
