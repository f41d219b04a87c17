#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/time_span.h"
#include "base/tracked.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/metagame/records/cost.h"

namespace karvex::pvp {

/// A pattern or decal that is sold only in its season, at the season's price.
struct SeasonalTemporaryBoost {
    std::string id;
    /// Absent when the boost keeps its own price.
    std::optional<metagame::Cost> cost;
    DateTime startDate;
    DateTime endDate;

    void Describe(Fields& fields);
    /// Both ends included, the end moved on by the extra time.
    bool IsInDates(DateTime now, TimeSpan extraTime) const;
};

/// The seasons of the seasonal patterns and decals, from the game server's configuration.
struct TemporaryBoostsConfig : remoteconfig::BackendConfig<TemporaryBoostsConfig, "TemporaryBoostsConfig"> {
    std::vector<SeasonalTemporaryBoost> SeasonalPatterns;
    std::vector<SeasonalTemporaryBoost> SeasonalDecals;

    void Describe(Fields& fields);

    /// Whether the boost's season, lengthened by the extra time, runs now.
    bool CanTemporaryBoostBeShown(std::string_view temporaryBoostId, TimeSpan extraTime) const;
    bool IsPatternInDatesToBeSeasonal(std::string_view temporaryBoostId, TimeSpan extraTime) const;
    bool IsDecalInDatesToBeSeasonal(std::string_view temporaryBoostId, TimeSpan extraTime) const;
    /// The end of its decal season, else of its pattern season, else the earliest date.
    DateTime GetTemporaryBoostEndDate(std::string_view temporaryBoostId) const;
    /// The decal season's, else the pattern season's.
    const SeasonalTemporaryBoost* FindSeasonal(std::string_view temporaryBoostId) const;
};

/// Gives the seasonal boosts their season's price whenever the game server's configuration changes.
class TemporaryBoostsConfigSync : public Tracked {
public:
    void OnBackendRemoteConfigChange();
};

}  // namespace karvex::pvp
