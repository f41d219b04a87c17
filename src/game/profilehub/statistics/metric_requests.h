/*
 * Gives each statistic a request type of its own, whose constructor fixes the metric, so that
 * callers pass only a callback and, for the two requests by weapon, a weapon id. The types add no
 * state or behaviour to their bases; a new statistic needs its metric and one more such class.
 */
#pragma once

#include <optional>
#include <string>

#include "game/level/scene/metric_request.h"

namespace karvex::profilehub {

class TotalKillsRequest final : public level::MetricRequestOf<int> {
public:
    // The callback is taken by value and moved on into the base, so a caller can hand over a
    // temporary or keep its own copy.
    explicit TotalKillsRequest(Callback callback) : MetricRequestOf(level::Metric::TotalKills, std::move(callback)) {}
};

class TotalHeadShotsRequest final : public level::MetricRequestOf<int> {
public:
    explicit TotalHeadShotsRequest(Callback callback)
        : MetricRequestOf(level::Metric::TotalHeadShots, std::move(callback)) {}
};

class KillsByWeaponRequest final : public level::MetricRequestWith<int, std::string> {
public:
    // The id is passed on as it comes, so an empty optional reaches the base still empty and isn't
    // replaced by a default weapon here.
    KillsByWeaponRequest(const std::optional<std::string>& weaponId, Callback callback)
        : MetricRequestWith(level::Metric::KillsByWeapon, weaponId, std::move(callback)) {}
};

class HeadShotsByWeaponRequest final : public level::MetricRequestWith<int, std::string> {
public:
    // Same parameters as the kills request above, so the compiler won't notice if one is used in
    // place of the other; only the metric tells them apart.
    HeadShotsByWeaponRequest(const std::optional<std::string>& weaponId, Callback callback)
        : MetricRequestWith(level::Metric::HeadShotsByWeapon, weaponId, std::move(callback)) {}
};

// Answered by the game server.

class ZivazAruHeadShotsRequest final : public level::MetricRequestOf<int> {
public:
    explicit ZivazAruHeadShotsRequest(Callback callback)
        : MetricRequestOf(level::Metric::zaru_headshots, std::move(callback)) {}
};

class ZivazAruKillsRequest final : public level::MetricRequestOf<int> {
public:
    explicit ZivazAruKillsRequest(Callback callback)
        : MetricRequestOf(level::Metric::zaru_kills, std::move(callback)) {}
};

// The five tier requests from here on differ only in their metric, one for each tier; none adds
// the tiers up.
class ZivazAruBronzePlayerCountRequest final : public level::MetricRequestOf<int> {
public:
    explicit ZivazAruBronzePlayerCountRequest(Callback callback)
        : MetricRequestOf(level::Metric::zaru_bronze, std::move(callback)) {}
};

class ZivazAruSilverPlayerCountRequest final : public level::MetricRequestOf<int> {
public:
    explicit ZivazAruSilverPlayerCountRequest(Callback callback)
        : MetricRequestOf(level::Metric::zaru_silver, std::move(callback)) {}
};

class ZivazAruGoldPlayerCountRequest final : public level::MetricRequestOf<int> {
public:
    explicit ZivazAruGoldPlayerCountRequest(Callback callback)
        : MetricRequestOf(level::Metric::zaru_gold, std::move(callback)) {}
};

// This name and the diamond one say PlayCount where the lower tiers say PlayerCount, so a search
// for one spelling misses some of the five.
class ZivazAruPlatinumPlayCountRequest final : public level::MetricRequestOf<int> {
public:
    explicit ZivazAruPlatinumPlayCountRequest(Callback callback)
        : MetricRequestOf(level::Metric::zaru_platinum, std::move(callback)) {}
};

class ZivazAruDiamondPlayCountRequest final : public level::MetricRequestOf<int> {
public:
    explicit ZivazAruDiamondPlayCountRequest(Callback callback)
        : MetricRequestOf(level::Metric::zaru_diamond, std::move(callback)) {}
};

// The league comes as a plain int, like the counts, so turning it into a league is left to the
// callback.
class PvpMaxLeagueRequest final : public level::MetricRequestOf<int> {
public:
    explicit PvpMaxLeagueRequest(Callback callback)
        : MetricRequestOf(level::Metric::pvp_max_league, std::move(callback)) {}
};

// The metric behind the play count is the number of rounds, pvp_rounds.
class PvpPlayCountRequest final : public level::MetricRequestOf<int> {
public:
    explicit PvpPlayCountRequest(Callback callback) : MetricRequestOf(level::Metric::pvp_rounds, std::move(callback)) {}
};

class PvpWinsRequest final : public level::MetricRequestOf<int> {
public:
    explicit PvpWinsRequest(Callback callback) : MetricRequestOf(level::Metric::pvp_wins, std::move(callback)) {}
};

// The plural stands at the end of this name, unlike its neighbours; it is still one request for
// one number.
class PvpShotRequests final : public level::MetricRequestOf<int> {
public:
    explicit PvpShotRequests(Callback callback) : MetricRequestOf(level::Metric::pvp_shots, std::move(callback)) {}
};

class PvpHeadShotsRequest final : public level::MetricRequestOf<int> {
public:
    explicit PvpHeadShotsRequest(Callback callback)
        : MetricRequestOf(level::Metric::pvp_headshots, std::move(callback)) {}
};

class PvpKillsRequest final : public level::MetricRequestOf<int> {
public:
    explicit PvpKillsRequest(Callback callback) : MetricRequestOf(level::Metric::pvp_kills, std::move(callback)) {}
};

class PvpMaxKillStreakRequest final : public level::MetricRequestOf<int> {
public:
    explicit PvpMaxKillStreakRequest(Callback callback)
        : MetricRequestOf(level::Metric::pvp_max_kill_streak, std::move(callback)) {}
};

// A metric separate from pvp_headshots above: a caller that wants both numbers makes two requests,
// each with its own callback.
class PvpFatalHeadshotsRequest final : public level::MetricRequestOf<int> {
public:
    explicit PvpFatalHeadshotsRequest(Callback callback)
        : MetricRequestOf(level::Metric::pvp_fatal_headshots, std::move(callback)) {}
};

}  // namespace karvex::profilehub
