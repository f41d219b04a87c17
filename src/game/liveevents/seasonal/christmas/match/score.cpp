#include "game/liveevents/seasonal/christmas/match/score.h"

#include "base/fields.h"

#include "game/liveevents/seasonal/christmas/match/enemy.h"

namespace karvex::liveevents::christmas {

PlayerScoreCounter::PlayerScoreCounter(PlayerStatus& playerStatus) {
    playerStatus.ShotMiss.Subscribe(&_headshotStreakCounter, &HeadshotStreakCounter::OnShotMiss);
    playerStatus.ShotHit.Subscribe(&_headshotStreakCounter, &HeadshotStreakCounter::OnShotHit);
}

void PlayerScoreCounter::Setup(const ScoreConfig& scoreConfig, const HeadshotKillStreakConfig& streakConfig) {
    _scoreConfig = scoreConfig;
    _headshotStreakCounter.SetStreakConfig(streakConfig);
}

void PlayerScoreCounter::OnEnemyKilled(const Enemy& enemy, const EnemyKilledInfo& info) {
    const EnemyType type = enemy.EnemyType();
    ++_zombiesKilled;
    switch (type) {
        case EnemyType::Rocket: ++_biggerZombiesKilled; break;
        case EnemyType::Rifle: ++_runnerZombiesKilled; break;
        case EnemyType::Pistol: ++_normalZombiesKilled; break;
        default: break;
    }
    _headshotStreakCounter.OnZombieKilled(enemy, info);
    const float old = _score;
    _score += (_scoreConfig.KillEnemyScoreMultiplier * static_cast<float>(enemy.ScorePoints())) *
              _headshotStreakCounter.StreakMultiplier();
    ScoreChanged({.OldScore = old, .NewScore = _score, .KilledZombieType = type});
}

void KilledEnemyDataPayload::Describe(Fields& fields) {
    fields("targetType", targetType);
    fields("headshotKillStreak", headshotKillStreak);
}

KilledEnemyDataPayload KilledEnemyData::ToPayload() const {
    return {.targetType = std::string(EnemyTypeConverter::ToString(TargetType)),
            .headshotKillStreak = HeadshotKillStreak};
}

void KilledEnemyStorage::Start() {
    // Started again, it still keeps one record per kill.
    Dispose();
    _counter.ScoreChanged.Subscribe(this, [this](const PlayerScoreCounter::ScoreChangedInfo& info) {
        _killedZombieDataList.push_back({.TargetType = info.KilledZombieType,
                                         .HeadshotKillStreak = _counter.GetHeadshotStreakCounter().CurrentStreak()});
    });
}

void KilledEnemyStorage::Dispose() {
    _counter.ScoreChanged.UnsubscribeAll(this);
}

}  // namespace karvex::liveevents::christmas
