/*
 * Combines and scales the amounts of a reward field by field, and lists them for reading and
 * writing by name.
 */
#include "game/economy/reward_info.h"

#include "base/fields.h"
#include "base/numbers.h"
#include "framework/core/utils/big_numbers.h"

namespace karvex::economy {

void RewardInfo::Describe(Fields& fields) {
    fields("softCurrency", softCurrency);
    fields("hardCurrency", hardCurrency);
    fields("pvpCurrency", pvpCurrency);
    fields("energy", energy);
    fields("xp", xp);
    fields("rank", rank);
}

RewardInfo RewardInfo::operator+(const RewardInfo& other) const {
    // The braces fill the aggregate by position, so the order here must follow the order in which
    // the fields are declared.
    return {WrappingAdd(softCurrency, other.softCurrency),
            WrappingAdd(hardCurrency, other.hardCurrency),
            WrappingAdd(pvpCurrency, other.pvpCurrency),
            WrappingAdd(energy, other.energy),
            WrappingAdd(xp, other.xp),
            WrappingAdd(pvpCurrency, other.pvpCurrency)};
}

// With a factor of 1.35, 5 energy gives 6.75 and becomes 6, while 5 hard currency becomes 7.
RewardInfo RewardInfo::operator*(double factor) const {
    const auto scaled = [factor](auto amount) { return static_cast<double>(amount) * factor; };
    return {core::RoundToSix(scaled(softCurrency)),
            RoundToInt(scaled(hardCurrency)),
            RoundToInt(scaled(pvpCurrency)),
            FloorToInt(scaled(energy)),
            FloorToInt(scaled(xp)),
            RoundToInt(scaled(rank))};
}

}  // namespace karvex::economy
