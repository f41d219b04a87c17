#pragma once

#include <vector>

#include "game/achievements/core/achievement_types.h"

namespace karvex::achievements {

/// The fixed groups of achievements that are updated together; each call makes a new list.
struct AchievementGroups {
    /// 19 types: all but KingOfTheHill and FriendlyAssassin.
    static std::vector<AchievementType> AllAchievements();
    static std::vector<AchievementType> PurchaseAchievements();
    static std::vector<AchievementType> GeneralGamePlayAchievements();
    static std::vector<AchievementType> SinglePlayerAchievements();
    static std::vector<AchievementType> ZivazAruAchievements();
    static std::vector<AchievementType> PvPAchievements();
};

}  // namespace karvex::achievements
