#pragma once

#include <string>

#include "game/level/metrics/metric_request.h"

namespace karvex::profilehub {

class TotalKillsRequest final : public level::MetricRequestOf<int> {
public:
    explicit TotalKillsRequest(Callback callback) : MetricRequestOf(level::Metric::TotalKills, std::move(callback)) {}
};

class TotalHeadShotsRequest final : public level::MetricRequestOf<int> {
public:
    explicit TotalHeadShotsRequest(Callback callback)
        : MetricRequestOf(level::Metric::TotalHeadShots, std::move(callback)) {}
};

class KillsByWeaponRequest final : public level::MetricRequestWith<int, std::string> {
public:
    KillsByWeaponRequest(const std::string& weaponId, Callback callback)
        : MetricRequestWith(level::Metric::KillsByWeapon, weaponId, std::move(callback)) {}
};

class HeadShotsByWeaponRequest final : public level::MetricRequestWith<int, std::string> {
public:
    HeadShotsByWeaponRequest(const std::string& weaponId, Callback callback)
        : MetricRequestWith(level::Metric::HeadShotsByWeapon, weaponId, std::move(callback)) {}
};

}  // namespace karvex::profilehub
