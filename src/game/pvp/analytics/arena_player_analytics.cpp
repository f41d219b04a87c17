/*
 * Gathers the local player's figures from the shots, kills, deaths, respawns and scope changes of
 * one match. Values of the current life build up in the streak and life fields, and OnDeath folds
 * them into the match's maxima and resets them. OnMatchEnded closes only the first life's time, so
 * a later life still running adds nothing to the maxima.
 */
#include "game/pvp/analytics/arena_player_analytics.h"

#include <algorithm>

namespace karvex::pvp {

ArenaPlayerAnalytics::ArenaPlayerAnalytics(double startedAt, int spawnIndex)
    : _lifeStartedAt(startedAt), _lastKillAt(startedAt), _firstSpawnIndex(spawnIndex) {
    ++_spawns[std::to_string(spawnIndex)];
}

void ArenaPlayerAnalytics::OnShot(double at, std::string_view bulletId, bool hit, bool headshot) {
    ++_shotsFired;
    if (!bulletId.empty()) ++_bulletShots[bulletId];
    if (!hit) {
        ++_missedShots;
        return;
    }
    if (headshot) {
        ++_headShotCount;
        ++_lifeHeadshots;
        if (!bulletId.empty()) ++_bulletHeadshots[bulletId];
    }
    // Only the first hit of a look counts: a look from 10.0 with hits at 10.4 and 11.0 adds 400 ms
    // once.
    if (_aimStartedAt && !_aimHit) {
        _aimHit = true;
        _seekTotal += (at - *_aimStartedAt) * 1000;
        ++_seekCount;
    }
}

void ArenaPlayerAnalytics::OnKill(double at, std::string_view victimPublicId, std::string_view bulletId,
                                  bool headshot) {
    const auto sinceLast = static_cast<float>(at - _lastKillAt);
    // The first kill replaces the initial -1, which would otherwise win every comparison for the
    // minimum.
    _maxTimeBetweenKills = _killCount == 0 ? sinceLast : std::max(_maxTimeBetweenKills, sinceLast);
    _minTimeBetweenKills = _killCount == 0 ? sinceLast : std::min(_minTimeBetweenKills, sinceLast);
    if (_streak == 0) _lifeTimeToFirstKill = static_cast<float>(at - _lifeStartedAt);
    if (_killCount == 0) _timeToFirstKill = _lifeTimeToFirstKill;
    _lastKillAt = at;
    ++_killCount;
    ++_streak;
    if (headshot) ++_headShotKillCount;
    if (!bulletId.empty()) ++_bulletKills[bulletId];
    const auto [entry, added] = _killsByOpponent.try_emplace(std::string(victimPublicId), 0);
    ++entry->second;
    if (!_revengeOn.empty() && _revengeOn == victimPublicId) {
        ++_revengeKillCount;
        _revengeOn.clear();
    }
}

ArenaPlayerAnalytics::Life ArenaPlayerAnalytics::OnDeath(double at, std::string_view killerPublicId) {
    // The life is copied before the resets below, which would wipe its kills and headshots.
    const Life life{.kills = _streak,
                    .headshots = _lifeHeadshots,
                    .timeAlive = static_cast<float>(at - _lifeStartedAt),
                    .timeToFirstKill = _lifeTimeToFirstKill};
    if (_firstSpawnAliveTime < 0) _firstSpawnAliveTime = life.timeAlive;
    _maxTimeAlive = std::max(_maxTimeAlive, life.timeAlive);
    _maxStreak = std::max(_maxStreak, _streak);
    _streak = 0;
    _lifeHeadshots = 0;
    _lifeTimeToFirstKill = -1;
    _revengeOn = killerPublicId;
    // Death ends an open look, so the time spent dead never enters a seek.
    OnAimChanged(at, false);
    return life;
}

void ArenaPlayerAnalytics::OnRespawn(double at, bool bought, int spawnIndex) {
    // The kill clock is not restarted, so the time between kills spans deaths.
    _lifeStartedAt = at;
    ++_spawns[std::to_string(spawnIndex)];
    if (bought) ++_boughtRespawns;
}

void ArenaPlayerAnalytics::OnAimChanged(double at, bool aiming) {
    // A repeated state is ignored, which keeps the start of a look already open.
    if (aiming == _aimStartedAt.has_value()) return;
    if (aiming) {
        _aimStartedAt = at;
        _aimHit = false;
    } else {
        _aimStartedAt.reset();
    }
}

void ArenaPlayerAnalytics::OnMatchEnded(double at) {
    if (_firstSpawnAliveTime < 0) _firstSpawnAliveTime = static_cast<float>(at - _lifeStartedAt);
}

int ArenaPlayerAnalytics::NemesisKillCount() const {
    int most = 0;
    for (const auto& [opponent, kills] : _killsByOpponent) most = std::max(most, kills);
    return most;
}

double ArenaPlayerAnalytics::AverageTimeToSeek() const {
    return _seekCount == 0 ? 0 : _seekTotal / _seekCount;
}

}  // namespace karvex::pvp
