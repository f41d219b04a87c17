#pragma once

#include <vector>

#include "base/ref.h"
#include "framework/analytics/parameters.h"

namespace karvex::gear {
class TemporaryBoostData;
}

namespace karvex::analytics {

/// The decals and patterns that the player wears.
class TemporaryBoostAnalytics {
public:
    /// The boost was just put on.
    static void TemporaryBoostEquipped(const gear::TemporaryBoostData& boost);
    /// Describes the boosts under "decal_used" and "pattern_used", a later one of a kind replacing an earlier one;
    /// without a list, the decal and the pattern that the gear manager has applied.
    static void AddTemporaryBoostToAnalyticsDict(Parameters& parameters,
                                                 const std::vector<Ref<const gear::TemporaryBoostData>>* boosts);
};

}  // namespace karvex::analytics
