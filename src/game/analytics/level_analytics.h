#pragma once

#include <string>

#include "base/date_time.h"
#include "base/ref.h"
#include "game/analytics/reported_types.h"

namespace catalog::games::karvex {
class CityMissionLevel;
enum CityMissionComplete_Result : int;
}  // namespace catalog::games::karvex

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

/// Reports campaign missions and level-ups, each tied to the economy transaction that carries its reward.
class LevelAnalytics {
public:
    static void CityMissionStart(const campaign::LevelData& level);
    static void CityMissionComplete(const campaign::LevelData& level, const LevelStatistics& statistics);
    static void LevelUp(const EconomyVariation& variation, int level);
    /// Sets the player's experience, level and city.
    static void SetUserProperties();
    /// Where the mission's reward is added.
    static EconomyAnalytics& EconomyTransaction();

    /// The description of a mission that its start and its completion carry.
    static catalog::games::karvex::CityMissionLevel GetLevelId(const campaign::LevelData& level);
    /// The win count of the levels that are played again and again, else the level's place in its list.
    static int GetLevelNumber(const campaign::LevelData& level);
    /// By the level's place in its list, not by its wins, which give the mission level.
    static std::string GetRepetitionType(const campaign::LevelData& level);
    static catalog::games::karvex::CityMissionComplete_Result GetMissionResult(LevelStatistics::LevelResult result);
};

}  // namespace karvex::analytics
