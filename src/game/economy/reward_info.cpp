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
    return {WrappingAdd(softCurrency, other.softCurrency),
            WrappingAdd(hardCurrency, other.hardCurrency),
            WrappingAdd(pvpCurrency, other.pvpCurrency),
            WrappingAdd(energy, other.energy),
            WrappingAdd(xp, other.xp),
            WrappingAdd(rank, other.rank)};
}

RewardInfo RewardInfo::operator*(float factor) const {
    const auto scaled = [factor](auto amount) { return static_cast<float>(amount) * factor; };
    return {core::RoundToSix(scaled(softCurrency)),
            RoundToInt(scaled(hardCurrency)),
            RoundToInt(scaled(pvpCurrency)),
            FloorToInt(scaled(energy)),
            FloorToInt(scaled(xp)),
            RoundToInt(scaled(rank))};
}

}  // namespace karvex::economy
