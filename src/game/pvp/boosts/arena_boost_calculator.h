#pragma once

#include <vector>

#include "base/ref.h"

namespace karvex::gear {
class TemporaryBoostData;
}

namespace karvex::pvp {

/// What a list of patterns and decals adds to a value in a match: the value times the sum of each boost's bonus
/// above 1. A boost that is applied counts until it expires; any other counts as a preview.
struct ArenaBoostCalculator {
    using Boosts = std::vector<Ref<gear::TemporaryBoostData>>;

    static float GetBoostedDamage(const Boosts& boosts, float baseDamage);
    static float GetBoostedFireRate(const Boosts& boosts, float baseFireRate);
    static float GetBoostedGearRating(const Boosts& boosts, float baseGearRating);
    static float GetBoostedSpawn(const Boosts& boosts, float baseSpawn);
};

}  // namespace karvex::pvp
