/*
 * Each boosted stat is one call to the shared gear::GetBoostBonus, and the methods differ only in
 * the PvpBonusParams member pointer that picks the multiplier to read; a new stat needs its own
 * such field, while the arithmetic stays in that helper.
 */
#include "game/pvp/boosts/arena_boost_calculator.h"

#include "game/gear/temporary_boost_data.h"

namespace karvex::pvp {

float ArenaBoostCalculator::GetBoostedDamage(const Boosts& boosts, float baseDamage) {
    return gear::GetBoostBonus(boosts, &gear::PvpBonusParams::damageBonusMult, baseDamage);
}

float ArenaBoostCalculator::GetBoostedFireRate(const Boosts& boosts, float baseFireRate) {
    return gear::GetBoostBonus(boosts, &gear::PvpBonusParams::fireRateBonusMult, baseFireRate);
}

float ArenaBoostCalculator::GetBoostedGearRating(const Boosts& boosts, float baseGearRating) {
    return gear::GetBoostBonus(boosts, &gear::PvpBonusParams::gearRatingBonusMult, baseGearRating);
}

float ArenaBoostCalculator::GetBoostedSpawn(const Boosts& boosts, float baseSpawn) {
    return gear::GetBoostBonus(boosts, &gear::PvpBonusParams::spawnSpeedBonusMult, baseSpawn);
}

}  // namespace karvex::pvp
