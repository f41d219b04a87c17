#pragma once

#include <optional>
#include <vector>

#include "base/json.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "engine/math/vector.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/match_finish.h"
#include "game/liveevents/seasonal/score_counter.h"

namespace karvex::shooting {
struct HitInfo;
}

namespace karvex::liveevents::halloween {

class PlayerStatus;
class Zombie;

struct ZombieKilledInfo {
    bool IsHeadshot = false;
};

/// Turns consecutive killing headshots into a score multiplier, in the server's tiers; a miss or a hit that is not a
/// killing headshot ends it.
class HeadshotStreakCounter : public Tracked {
public:
    struct StreakInfo {
        float StreakMultiplier = 1;
        int NextStreakKills = 0;
        int CurrentStreakKills = 0;
    };

    Signal<const StreakInfo&> StreakLost;
    Signal<const StreakInfo&> StreakIncrease;

    void SetStreakConfig(const HeadshotKillStreakConfig& config);
    /// Counts a killing headshot; other kills are ignored. What was killed does not change the count. A template over
    /// the target and its kill record, as the enemy-gang mode feeds this same counter with its enemies.
    template <class Target, class KilledInfo>
    void OnZombieKilled(const Target& /*zombie*/, const KilledInfo& info) {
        if (info.IsHeadshot) CountHeadshotKill();
    }
    void OnShotHit(const std::vector<shooting::HitInfo>& hits);
    void OnShotMiss(Vector3 point);
    const StreakInfo& GetStreakInfo();
    /// The tier reached, -1 for none.
    int CurrentStreak() const { return _streakIndex; }
    float StreakMultiplier() const { return _streakMultiplier; }

private:
    int Thresholds() const { return static_cast<int>(_streakConfig.HeadshotNumber.size()); }
    void ComputeGap();
    void CheckTierUp();
    void CountHeadshotKill();
    void LoseStreak();
    const StreakInfo& Refill();

    HeadshotKillStreakConfig _streakConfig;
    bool _isOnStreak = false;
    float _streakMultiplier = 1;
    int _streakIndex = -1;
    int _streakKills = 0;
    int _nextStreakKills = 0;
    StreakInfo _streakInfo;
};

/// The scoring of this mode: each kill's gain is truncated toward zero to a whole number.
struct ScoreRules {
    using Score = int;
    using Kind = ZombieType;
    using ScoreConfig = halloween::ScoreConfig;
    using StreakCounter = HeadshotStreakCounter;
    using StreakConfig = HeadshotKillStreakConfig;
    static constexpr float ScoreConfig::* killMultiplier = &ScoreConfig::KillZombieScoreMultiplier;

    static std::optional<seasonal::KillCount> CountOf(ZombieType type);
    static int Add(int score, float gain) { return score + static_cast<int>(gain); }
};

/// Counts the kills of a match and adds up its score, with the win-streak and headshot-streak multipliers.
class PlayerScoreCounter : public seasonal::SeasonalPlayerScoreCounter<ScoreRules> {
public:
    using SeasonalPlayerScoreCounter::SeasonalPlayerScoreCounter;

    void OnZombieKilled(const Zombie& zombie, const ZombieKilledInfo& info);
};

using KilledZombieDataPayload = seasonal::KilledDataPayload;

/// One scored kill, as the match report lists it.
using KilledZombieData = seasonal::SeasonalKilledData<ZombieType, &ZombieTypeNames::ToString>;

/// Keeps a record of every scored kill, in order.
class KilledZombieStorage : public seasonal::SeasonalKilledStorage<PlayerScoreCounter, KilledZombieData> {
public:
    using SeasonalKilledStorage::SeasonalKilledStorage;
};

}  // namespace karvex::liveevents::halloween
