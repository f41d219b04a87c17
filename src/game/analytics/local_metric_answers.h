#pragma once

#include <optional>
#include <string>

#include "game/level/scene/metric_request.h"
#include "game/profilehub/statistics/metric_requests.h"
#include "game/profilehub/statistics/player_statistics.h"

namespace karvex::analytics {

// The metrics answered on the device from the kill and headshot statistics, summed over every mission. Weapon ids
// are compared exactly.

class TotalKillsResponse final : public level::LocalResponseOf<profilehub::TotalKillsRequest, int> {
public:
    using LocalResponseOf::LocalResponseOf;
    int GetMetric() const override;
};

class TotalHeadShotsResponse final : public level::LocalResponseOf<profilehub::TotalHeadShotsRequest, int> {
public:
    using LocalResponseOf::LocalResponseOf;
    int GetMetric() const override;
};

class KillsByWeaponResponse final
    : public level::LocalResponseWith<profilehub::KillsByWeaponRequest, int, std::string> {
public:
    using LocalResponseWith::LocalResponseWith;
    /// 0 without a weapon id.
    int GetMetric(const std::optional<std::string>& weaponId) const override;
};

class HeadShotsByWeaponResponse final
    : public level::LocalResponseWith<profilehub::HeadShotsByWeaponRequest, int, std::string> {
public:
    using LocalResponseWith::LocalResponseWith;
    int GetMetric(const std::optional<std::string>& weaponId) const override;
};

}  // namespace karvex::analytics
