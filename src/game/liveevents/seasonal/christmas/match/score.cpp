/*
 * Gives each kill its place in the seasonal kill counts and passes it to the shared scoring with
 * the enemy's own type and points.
 */
#include "game/liveevents/seasonal/christmas/match/score.h"

#include "game/liveevents/seasonal/christmas/match/enemy.h"

namespace karvex::liveevents::christmas {

std::optional<seasonal::KillCount> ScoreRules::CountOf(EnemyType type) {
    switch (type) {
        case EnemyType::Rocket: return seasonal::KillCount::Bigger;
        case EnemyType::Rifle: return seasonal::KillCount::Runner;
        case EnemyType::Pistol: return seasonal::KillCount::Normal;
        // No value, rather than a fallback count, keeps other kinds out of all three.
        default: return std::nullopt;
    }
}

void PlayerScoreCounter::OnEnemyKilled(const Enemy& enemy, const EnemyKilledInfo& info) {
    ScoreKill(enemy, info, enemy.EnemyType(), enemy.ScorePoints());
}

}  // namespace karvex::liveevents::christmas
