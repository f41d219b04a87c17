#pragma once

#include "base/date_time.h"
#include "base/ref.h"
#include "game/analytics/reported_types.h"

namespace karvex::analytics {

class EconomyAnalytics;
struct EconomyVariation;

/// What happened in one campaign mission.
struct LevelStatistics {
    enum class LevelResult { Win, Lose, DidNotComplete };

    LevelResult Result = LevelResult::Win;
    DateTime StartedTime;
    DateTime FinishedTime;
    int HeadShots = 0;
    int MissedShots = 0;
    int ShotsFired = 0;
    int Attempts = 0;
    /// Seconds; 0 without a time limit.
    float TimeRemaining = 0;
    Ref<const weapons::WeaponData> PlayerWeapon;
};

/// Reports campaign missions and level-ups, each tied to the economy transaction that carries its reward. Its helpers
/// (GetLevelId, GetLevelNumber, GetRepetitionType, GetMissionResult) live in its source file: nothing else calls them.
class LevelAnalytics {
public:
    static void CityMissionStart(const campaign::LevelData& level);
    static void CityMissionComplete(const campaign::LevelData& level, const LevelStatistics& statistics);
    static void LevelUp(const EconomyVariation& variation, int level);
    /// Sets the player's experience, level and city.
    static void SetUserProperties();
    /// Where the mission's reward is added.
    static EconomyAnalytics& EconomyTransaction();
};

}  // namespace karvex::analytics
