/*
 * Computes tiers, multipliers, streak lengths and prices purely from its arguments, with no state
 * kept between calls.
 */
#include "game/liveevents/model/win_streak_rules.h"

#include <algorithm>
#include <cstddef>

namespace karvex::liveevents {

int WinStreakRules::Tier(const std::vector<float>& multipliers, int bucket, int winStreak) {
    const int tiers = static_cast<int>(multipliers.size());
    if (bucket <= 0 || tiers == 0) return 0;
    // With a bucket of 3 and four multipliers, 7 wins give tier 2, and 12 wins give 4, capped to
    // 3.
    return std::max(0, std::min(winStreak / bucket, tiers - 1));
}

float WinStreakRules::Multiplier(const std::vector<float>& multipliers, int tier) {
    if (multipliers.empty()) return 1;
    return multipliers[static_cast<std::size_t>(std::clamp(tier, 0, static_cast<int>(multipliers.size()) - 1))];
}

int WinStreakRules::Incremented(const std::vector<float>& multipliers, int bucket, int winStreak, int amount) {
    // The ceiling for that example is 3 * 4 = 12. The inner max keeps the bounds in order for a
    // negative bucket, as std::clamp is undefined when the upper bound is below the lower.
    return std::clamp(winStreak + amount, 0, std::max(0, bucket * static_cast<int>(multipliers.size())));
}

int WinStreakRules::Formatted(int bucket, int winStreak) {
    return bucket > 0 ? winStreak % bucket : 0;
}

int WinStreakRules::Cost(const std::vector<int>& prices, int index) {
    if (index < 0 || index >= static_cast<int>(prices.size())) return 0;
    return prices[static_cast<std::size_t>(index)];
}

}  // namespace karvex::liveevents
