#pragma once

#include <vector>

namespace karvex::liveevents {

/// The arithmetic of a single-player event mode's win streak, which both modes' records answer with: tiers as many
/// wins long as the bucket, each with a points multiplier of its own, and the price of keeping a lost streak. Each
/// record keeps its own fields and operations and hands them here.
/// The server keeps the bucket above 0, at least one tier and the price index inside the prices; a record outside
/// that is answered with the values below instead of a division by zero or a read past a list.
struct WinStreakRules {
    /// Capped at the last tier; 0 without a bucket or tiers, and 0 for a value below 0 (which the server does not send)
    /// rather than a tier index before the start of the list.
    static int Tier(const std::vector<float>& multipliers, int bucket, int winStreak);
    /// The tier clamped into the list; 1 for an empty list.
    static float Multiplier(const std::vector<float>& multipliers, int tier);
    /// The streak after `amount` more wins, within the tiers.
    static int Incremented(const std::vector<float>& multipliers, int bucket, int winStreak, int amount);
    /// The wins within the streak's tier.
    static int Formatted(int bucket, int winStreak);
    /// 0 when the index is outside the prices.
    static int Cost(const std::vector<int>& prices, int index);
};

}  // namespace karvex::liveevents
