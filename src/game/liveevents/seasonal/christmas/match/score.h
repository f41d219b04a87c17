#pragma once

#include <optional>

#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/halloween/match/score.h"
#include "game/liveevents/seasonal/score_counter.h"

namespace karvex::liveevents::christmas {

class Enemy;
struct EnemyKilledInfo;
using halloween::PlayerStatus;

/// This mode's headshot streak: the Halloween counter's rules, fed with this mode's enemies.
class HeadshotStreakCounter : public halloween::HeadshotStreakCounter {};

/// The scoring of this mode: the score has fractions, and a jeep adds to none of the three kill counts.
struct ScoreRules {
    using Score = float;
    using Kind = EnemyType;
    using ScoreConfig = christmas::ScoreConfig;
    using StreakCounter = HeadshotStreakCounter;
    using StreakConfig = HeadshotKillStreakConfig;
    static constexpr float ScoreConfig::* killMultiplier = &ScoreConfig::KillEnemyScoreMultiplier;

    /// Pistol, rifle and rocket gunmen under the names that the zombie mode gives its normal, runner and bigger
    /// zombies.
    static std::optional<seasonal::KillCount> CountOf(EnemyType type);
    /// Unrounded.
    static float Add(float score, float gain) { return score + gain; }
};

/// Counts the kills of a match and adds up its score, with the win-streak and headshot-streak multipliers, unrounded.
class PlayerScoreCounter : public seasonal::SeasonalPlayerScoreCounter<ScoreRules> {
public:
    using SeasonalPlayerScoreCounter::SeasonalPlayerScoreCounter;

    void OnEnemyKilled(const Enemy& enemy, const EnemyKilledInfo& info);
};

using KilledEnemyDataPayload = seasonal::KilledDataPayload;

/// One scored kill, as the match report lists it; a jeep is reported as a rifle enemy.
using KilledEnemyData = seasonal::SeasonalKilledData<EnemyType, &EnemyTypeConverter::ToString>;

/// Keeps a record of every scored kill, in order.
class KilledEnemyStorage : public seasonal::SeasonalKilledStorage<PlayerScoreCounter, KilledEnemyData> {
public:
    using SeasonalKilledStorage::SeasonalKilledStorage;
};

}  // namespace karvex::liveevents::christmas
