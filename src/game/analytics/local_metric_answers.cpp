/*
 * Answers kill and headshot questions by walking the player's statistics on each call. No total is
 * kept between calls, so an answer reflects the statistics at the moment it is asked for, and
 * empty statistics give 0.
 */
#include "game/analytics/local_metric_answers.h"

namespace karvex::analytics {

int TotalKillsResponse::GetMetric() const {
    int total = 0;
    for (const auto& [key, data] : PlayerStatistics().KillStats().Data) total += data.Kills;
    return total;
}

int TotalHeadShotsResponse::GetMetric() const {
    int total = 0;
    for (const auto& [key, data] : PlayerStatistics().HeadshotStats().Data) total += data.Headshots;
    return total;
}

// A request that names no weapon matches no entry, as an id never used does.
int KillsByWeaponResponse::GetMetric(const std::optional<std::string>& weaponId) const {
    int total = 0;
    if (!weaponId) return total;
    for (const auto& [key, data] : PlayerStatistics().KillStats().Data) {
        // The scan goes on after a match, as several entries can carry the same weapon id.
        if (key.WeaponId == *weaponId) total += data.Kills;
    }
    return total;
}

int HeadShotsByWeaponResponse::GetMetric(const std::optional<std::string>& weaponId) const {
    int total = 0;
    if (!weaponId) return total;
    for (const auto& [key, data] : PlayerStatistics().HeadshotStats().Data) {
        if (key.WeaponId == *weaponId) total += data.Headshots;
    }
    return total;
}

}  // namespace karvex::analytics
