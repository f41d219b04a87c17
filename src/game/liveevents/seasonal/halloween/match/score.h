#pragma once

#include <string>
#include <vector>

#include "base/json.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "engine/math/vector.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/match_finish.h"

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

/// Counts the kills of a match and adds up its score, with the win-streak and headshot-streak multipliers.
class PlayerScoreCounter : public Tracked {
public:
    struct ScoreChangedInfo {
        int OldScore = 0;
        int NewScore = 0;
        ZombieType KilledZombieType = ZombieType::Normal;
    };

    Signal<const ScoreChangedInfo&> ScoreChanged;

    explicit PlayerScoreCounter(PlayerStatus& playerStatus);

    void Setup(const ScoreConfig& scoreConfig, const HeadshotKillStreakConfig& streakConfig);
    void OnZombieKilled(const Zombie& zombie, const ZombieKilledInfo& info);

    int Score() const { return _score; }
    int ZombiesKilled() const { return _zombiesKilled; }
    int NormalZombiesKilled() const { return _normalZombiesKilled; }
    int RunnerZombiesKilled() const { return _runnerZombiesKilled; }
    int BiggerZombiesKilled() const { return _biggerZombiesKilled; }
    /// With a `Get` prefix: named as its type, it would hide that type from the rest of the class.
    HeadshotStreakCounter& GetHeadshotStreakCounter() { return _headshotStreakCounter; }

private:
    int _score = 0;
    ScoreConfig _scoreConfig;
    HeadshotStreakCounter _headshotStreakCounter;
    int _zombiesKilled = 0;
    int _normalZombiesKilled = 0;
    int _runnerZombiesKilled = 0;
    int _biggerZombiesKilled = 0;
};

/// One scored kill as the match report lists it: the kind's text and the streak tier after the kill, -1 for none.
struct KilledZombieDataPayload {
    std::string targetType;
    int headshotKillStreak = -1;

    void Describe(Fields& fields);
};

/// One scored kill, as the match report lists it.
struct KilledZombieData {
    ZombieType TargetType = ZombieType::Normal;
    /// The streak tier after the kill; -1 for none.
    int HeadshotKillStreak = -1;

    KilledZombieDataPayload ToPayload() const;
};

/// Keeps a record of every scored kill, in order.
class KilledZombieStorage : public Tracked {
public:
    explicit KilledZombieStorage(PlayerScoreCounter& counter) : _counter(counter) {}
    /// A storage that goes before its counter (a scene torn down before its tear-down step) stops listening.
    ~KilledZombieStorage() override { Dispose(); }

    void Start();
    void Dispose();
    const std::vector<KilledZombieData>& KilledZombieDataList() const { return _killedZombieDataList; }

private:
    PlayerScoreCounter& _counter;
    std::vector<KilledZombieData> _killedZombieDataList;
};

}  // namespace karvex::liveevents::halloween
