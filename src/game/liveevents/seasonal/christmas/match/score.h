#pragma once

#include <string>
#include <vector>

#include "base/json.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/halloween/match/score.h"

namespace karvex::liveevents::christmas {

class Enemy;
struct EnemyKilledInfo;
using halloween::PlayerStatus;

/// This mode's headshot streak: the Halloween counter's rules, fed with this mode's enemies.
class HeadshotStreakCounter : public halloween::HeadshotStreakCounter {};

/// Counts the kills of a match and adds up its score, with the win-streak and headshot-streak multipliers, unrounded.
class PlayerScoreCounter : public Tracked {
public:
    struct ScoreChangedInfo {
        float OldScore = 0;
        float NewScore = 0;
        /// The enemy's kind, under the name the Halloween counter gives the kind killed, as the kill counts below.
        christmas::EnemyType KilledZombieType = christmas::EnemyType::Pistol;
    };

    Signal<const ScoreChangedInfo&> ScoreChanged;

    explicit PlayerScoreCounter(PlayerStatus& playerStatus);

    void Setup(const ScoreConfig& scoreConfig, const HeadshotKillStreakConfig& streakConfig);
    void OnEnemyKilled(const Enemy& enemy, const EnemyKilledInfo& info);

    float Score() const { return _score; }
    /// The kills by kind: pistol, rifle and rocket gunmen, under the names the Halloween mode's counter gives them.
    int ZombiesKilled() const { return _zombiesKilled; }
    int NormalZombiesKilled() const { return _normalZombiesKilled; }
    int RunnerZombiesKilled() const { return _runnerZombiesKilled; }
    int BiggerZombiesKilled() const { return _biggerZombiesKilled; }
    /// With a `Get` prefix, as the Halloween counter's.
    HeadshotStreakCounter& GetHeadshotStreakCounter() { return _headshotStreakCounter; }

private:
    float _score = 0;
    ScoreConfig _scoreConfig;
    HeadshotStreakCounter _headshotStreakCounter;
    int _zombiesKilled = 0;
    int _normalZombiesKilled = 0;
    int _runnerZombiesKilled = 0;
    int _biggerZombiesKilled = 0;
};

/// One scored kill as the match report lists it: the kind's text and the streak tier after the kill, -1 for none.
struct KilledEnemyDataPayload {
    std::string targetType;
    int headshotKillStreak = -1;

    void Describe(Fields& fields);
};

/// One scored kill, as the match report lists it; a jeep is reported as a rifle enemy.
struct KilledEnemyData {
    EnemyType TargetType = EnemyType::Pistol;
    /// The streak tier after the kill; -1 for none.
    int HeadshotKillStreak = -1;

    KilledEnemyDataPayload ToPayload() const;
};

/// Keeps a record of every scored kill, in order.
class KilledEnemyStorage : public Tracked {
public:
    explicit KilledEnemyStorage(PlayerScoreCounter& counter) : _counter(counter) {}
    /// A storage that goes before its counter (a scene torn down before its tear-down step) stops listening.
    ~KilledEnemyStorage() override { Dispose(); }

    void Start();
    void Dispose();
    /// Under the Halloween storage's name, as the counter's kill counts are.
    const std::vector<KilledEnemyData>& KilledZombieDataList() const { return _killedZombieDataList; }

private:
    PlayerScoreCounter& _counter;
    std::vector<KilledEnemyData> _killedZombieDataList;
};

}  // namespace karvex::liveevents::christmas
