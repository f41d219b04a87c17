/*
 * Keeps the headshot streak as a tier index plus the kills made since that tier, and passes each
 * zombie's type and points to the shared scoring. Kills raise the count and may lift the tier,
 * while shots that break the streak reset both. Either way listeners get a freshly filled
 * snapshot.
 */
#include "game/liveevents/seasonal/halloween/match/score.h"

#include "base/fields.h"

#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"
#include "game/shooting/weapon/hit_info.h"

namespace karvex::liveevents::halloween {

// The headshot streak

void HeadshotStreakCounter::SetStreakConfig(const HeadshotKillStreakConfig& config) {
    _streakConfig = config;
    // A server list with fewer multipliers than thresholds is refused with the configuration; this keeps the tiers
    // inside the list whatever reaches here.
    _streakConfig.HeadshotNumber.resize(
        std::min(_streakConfig.HeadshotNumber.size(), _streakConfig.StreakMultiplier.size()));
    _streakInfo = {};
    ComputeGap();
    CheckTierUp();
}

// Thresholds are totals, but kills are counted per tier, so the gap is a difference: with 3, 5, 10
// it is 3, then 2, then 5. At the last tier, or with no tiers, it stays unchanged.
void HeadshotStreakCounter::ComputeGap() {
    if (_streakIndex >= Thresholds() - 1) return;
    const int reached = _streakIndex < 0 ? 0 : _streakConfig.HeadshotNumber[static_cast<std::size_t>(_streakIndex)];
    _nextStreakKills = _streakConfig.HeadshotNumber[static_cast<std::size_t>(_streakIndex + 1)] - reached;
}

void HeadshotStreakCounter::CheckTierUp() {
    if (_streakIndex >= Thresholds() - 1 || _streakKills < _nextStreakKills) return;
    ++_streakIndex;
    _streakMultiplier = _streakConfig.StreakMultiplier[static_cast<std::size_t>(_streakIndex)];
    // The last tier keeps its count, which goes on growing past the gap.
    if (_streakIndex < Thresholds() - 1) _streakKills = 0;
    ComputeGap();
}

void HeadshotStreakCounter::CountHeadshotKill() {
    _isOnStreak = true;
    ++_streakKills;
    CheckTierUp();
    StreakIncrease(Refill());
}

void HeadshotStreakCounter::LoseStreak() {
    _isOnStreak = false;
    _streakMultiplier = 1;
    _streakIndex = -1;
    _streakKills = 0;
    ComputeGap();
    // A first threshold of 0 is met without a kill, so its multiplier returns at once.
    CheckTierUp();
    StreakLost(Refill());
}

// The reference is to a member that the next call overwrites.
const HeadshotStreakCounter::StreakInfo& HeadshotStreakCounter::Refill() {
    _streakInfo = {
        .StreakMultiplier = _streakMultiplier, .NextStreakKills = _nextStreakKills, .CurrentStreakKills = _streakKills};
    return _streakInfo;
}

const HeadshotStreakCounter::StreakInfo& HeadshotStreakCounter::GetStreakInfo() {
    return Refill();
}

void HeadshotStreakCounter::OnShotHit(const std::vector<shooting::HitInfo>& hits) {
    if (!_isOnStreak) return;
    for (const shooting::HitInfo& hit : hits) {
        // One killing headshot is enough to keep the streak, whatever else the shot hit.
        if (hit.killed && hit.IsHeadShot()) return;
    }
    LoseStreak();
}

void HeadshotStreakCounter::OnShotMiss(Vector3 /*point*/) {
    // Unlike a hit, a miss signals the loss even when no streak is running.
    LoseStreak();
}

// The score

std::optional<seasonal::KillCount> ScoreRules::CountOf(ZombieType type) {
    switch (type) {
        case ZombieType::Bigger: return seasonal::KillCount::Bigger;
        case ZombieType::Runner: return seasonal::KillCount::Runner;
        // Any other type counts as normal, so the result is never empty.
        default: return seasonal::KillCount::Normal;
    }
}

void PlayerScoreCounter::OnZombieKilled(const Zombie& zombie, const ZombieKilledInfo& info) {
    ScoreKill(zombie, info, zombie.ZombieType(), zombie.ScorePoints());
}

}  // namespace karvex::liveevents::halloween
