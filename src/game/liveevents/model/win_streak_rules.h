#pragma once

#include <vector>

namespace karvex::liveevents {

/// The win streak that the server keeps of the player in a single-player event mode: its tiers, each as many wins long
/// as the bucket and with a points multiplier of its own, and the price of keeping a lost streak. Both modes' records
/// carry the same fields and rules, so the Halloween and the Christmas data share them here rather than in two copies.
/// The server keeps the bucket above 0, at least one tier and the price index inside the prices; a record outside
/// that is answered with the values below instead of a division by zero or a read past a list.
struct WinStreakProgress {
    std::vector<float> winStreakTierMultipliers;
    int winStreak = 0;
    int winStreakTierBucket = 0;
    std::vector<int> winStreakProgressionConfig;
    int winStreakCostIndex = 0;

    int LastTier() const { return Tiers() - 1; }
    int GetWinStreakTier() const { return GetWinStreakTier(winStreak); }
    /// Capped at the last tier; 0 without a bucket or tiers, and 0 for a value below 0 (which the server does not send)
    /// rather than a tier index before the start of the list.
    int GetWinStreakTier(int winStreakValue) const;
    float GetWinStreakMultiplier() const { return GetWinStreakMultiplier(GetWinStreakTier()); }
    /// The tier clamped into the list; 1 for an empty list.
    float GetWinStreakMultiplier(int tier) const;
    /// The streak after `amount` more wins, within the tiers.
    int GetIncrementedWinStreak(int amount) const;
    /// The wins within the streak's tier.
    int GetFormattedWinStreak(int winStreakValue) const;
    bool IsOnLastTier(int winStreakValue) const { return GetWinStreakTier(winStreakValue) == LastTier(); }
    bool IsOnLastTier() const { return IsOnLastTier(winStreak); }
    /// 0 when the index is outside the prices.
    int GetWinStreakCost() const;

protected:
    int Tiers() const { return static_cast<int>(winStreakTierMultipliers.size()); }
};

}  // namespace karvex::liveevents
