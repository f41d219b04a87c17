#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/ordered_map.h"

namespace karvex::profilehub {

/// A mission (the level's unique id) and the weapon used there (its unique id).
struct MissionWeaponId {
    std::string MissionId;
    std::string WeaponId;

    bool operator==(const MissionWeaponId&) const = default;
};

struct KillData {
    std::int32_t Kills = 0;
    std::int32_t BestKillCount = 0;
};

struct HeadshotData {
    std::int32_t Headshots = 0;
    std::int32_t BestHeadshotCount = 0;
};

}  // namespace karvex::profilehub

template <>
struct std::hash<karvex::profilehub::MissionWeaponId> {
    std::size_t operator()(const karvex::profilehub::MissionWeaponId& id) const noexcept {
        return std::hash<std::string>()(id.MissionId + id.WeaponId);
    }
};

namespace karvex::profilehub {

struct KillStatistics {
    /// In the order the keys were first counted.
    OrderedMap<MissionWeaponId, KillData> Data;
};

struct HeadshotStatistics {
    OrderedMap<MissionWeaponId, HeadshotData> Data;
};

/// The player's kills and fatal headshots, by mission and weapon.
class PlayerStatistics {
public:
    KillStatistics& KillStats() { return _killStats; }
    const KillStatistics& KillStats() const { return _killStats; }
    HeadshotStatistics& HeadshotStats() { return _headshotStats; }
    const HeadshotStatistics& HeadshotStats() const { return _headshotStats; }

    // TODO(profilehub): count from the level's and the match's events, save as the section PlayerStatistics, be
    // App::PlayerStats, and let PlayerMetrics answer the four local metrics through analytics/local_metric_answers.h.

private:
    KillStatistics _killStats;
    HeadshotStatistics _headshotStats;
};

}  // namespace karvex::profilehub
