#include "game/liveevents/model/win_streak_progress.h"

#include <algorithm>
#include <cstddef>

namespace karvex::liveevents {

int WinStreakProgress::GetWinStreakTier(int winStreakValue) const {
    if (winStreakTierBucket <= 0 || Tiers() == 0) return 0;
    return std::max(0, std::min(winStreakValue / winStreakTierBucket, Tiers() - 1));
}

float WinStreakProgress::GetWinStreakMultiplier(int tier) const {
    if (winStreakTierMultipliers.empty()) return 1;
    return winStreakTierMultipliers[static_cast<std::size_t>(std::clamp(tier, 0, Tiers() - 1))];
}

int WinStreakProgress::GetIncrementedWinStreak(int amount) const {
    return std::clamp(winStreak + amount, 0, std::max(0, winStreakTierBucket * Tiers()));
}

int WinStreakProgress::GetFormattedWinStreak(int winStreakValue) const {
    return winStreakTierBucket > 0 ? winStreakValue % winStreakTierBucket : 0;
}

int WinStreakProgress::GetWinStreakCost() const {
    if (winStreakCostIndex < 0 || winStreakCostIndex >= static_cast<int>(winStreakProgressionConfig.size())) return 0;
    return winStreakProgressionConfig[static_cast<std::size_t>(winStreakCostIndex)];
}

}  // namespace karvex::liveevents
