#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/ordered_map.h"

namespace karvex::pvp {

/// The local player's statistics of one arena match, for its completion report. Made when the match starts, which
/// starts the clocks of the first life and of the first time between kills; every call gives the time of what it
/// tells, in seconds on one clock.
class ArenaPlayerAnalytics {
public:
    /// Bullet id (empty for plain bullets) -> count, in the order in which the bullets were first counted.
    using BulletCounts = OrderedMap<std::string, int>;
    /// Spawn index -> how often the player came into the match there, in the order in which the places were first used.
    using SpawnCounts = OrderedMap<std::string, int>;

    /// One life that ended in a death.
    struct Life {
        int kills = 0;
        int headshots = 0;
        float timeAlive = 0;
        /// From the start of the life to its first kill; -1 without one.
        float timeToFirstKill = -1;
    };

    ArenaPlayerAnalytics(double startedAt, int spawnIndex);

    /// A shot of the player, as the match server answered it.
    void OnShot(double at, std::string_view bulletId, bool hit, bool headshot);
    /// The player killed this opponent with the shot just counted.
    void OnKill(double at, std::string_view victimPublicId, std::string_view bulletId, bool headshot);
    /// The player was killed by this opponent; the life that ends counts for the streak and the time alive.
    Life OnDeath(double at, std::string_view killerPublicId);
    void OnRespawn(double at, bool bought, int spawnIndex);
    /// The player began or stopped looking through the scope; the time to the first hit of each look is its seek.
    void OnAimChanged(double at, bool aiming);
    /// Closes the first life when it has not ended.
    void OnMatchEnded(double at);

    int HeadShotCount() const { return _headShotCount; }
    int HeadShotKillCount() const { return _headShotKillCount; }
    /// The most kills in one life that ended in a death; 0 without a death.
    int MaxStreak() const { return _maxStreak; }
    /// The longest life that ended in a death, in seconds; -1 without a death.
    float MaxTimeAlive() const { return _maxTimeAlive; }
    /// Between two kills in a row, the first measured from the start of the match; -1 without kills.
    float MaxTimeBetweenKills() const { return _maxTimeBetweenKills; }
    float MinTimeBetweenKills() const { return _minTimeBetweenKills; }
    /// The most kills on one opponent; 0 without kills.
    int NemesisKillCount() const;
    /// Kills of the opponent who had killed the player last, once for each such death.
    int RevengeKillCount() const { return _revengeKillCount; }
    int BoughtRespawns() const { return _boughtRespawns; }
    int FirstSpawnIndex() const { return _firstSpawnIndex; }
    /// Until the first death, or the end of the match without one.
    float FirstSpawnAliveTime() const { return _firstSpawnAliveTime; }
    /// From the start of the life of the first kill to that kill; -1 without kills.
    float TimeToFirstKill() const { return _timeToFirstKill; }

    int ShotsFired() const { return _shotsFired; }
    int MissedShots() const { return _missedShots; }
    int KillCount() const { return _killCount; }
    /// The mean time from the start of a look through the scope to its first hit, in milliseconds; 0 without one.
    double AverageTimeToSeek() const;

    /// The first spawn of the match and every respawn.
    const SpawnCounts& Spawns() const { return _spawns; }

    const BulletCounts& SpecialBulletsShots() const { return _bulletShots; }
    const BulletCounts& SpecialBulletsKills() const { return _bulletKills; }
    const BulletCounts& SpecialBulletsHeadshots() const { return _bulletHeadshots; }

private:
    double _lifeStartedAt;
    double _lastKillAt;
    int _streak = 0;
    int _lifeHeadshots = 0;
    float _lifeTimeToFirstKill = -1;
    int _killCount = 0;
    int _headShotCount = 0;
    int _headShotKillCount = 0;
    int _maxStreak = 0;
    float _maxTimeAlive = -1;
    float _maxTimeBetweenKills = -1;
    float _minTimeBetweenKills = -1;
    int _revengeKillCount = 0;
    int _boughtRespawns = 0;
    int _firstSpawnIndex;
    float _firstSpawnAliveTime = -1;
    float _timeToFirstKill = -1;
    int _shotsFired = 0;
    int _missedShots = 0;
    /// Who killed the player last, until the player kills him.
    std::string _revengeOn;
    std::map<std::string, int, std::less<>> _killsByOpponent;
    std::optional<double> _aimStartedAt;
    bool _aimHit = false;
    double _seekTotal = 0;
    int _seekCount = 0;
    BulletCounts _bulletShots;
    BulletCounts _bulletKills;
    BulletCounts _bulletHeadshots;
    SpawnCounts _spawns;
};

}  // namespace karvex::pvp
