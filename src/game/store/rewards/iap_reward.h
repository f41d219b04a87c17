/*
 * Holds the contents of a real-money purchase as plain values, so that they can be copied,
 * adjusted and handed on before anything is granted.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "game/metagame/records/rewards.h"

namespace karvex::store {

class StoreItemPackData;

/// What a real-money product grants.
struct IapReward {
    // Zero amounts and empty lists mean nothing of that kind, which is what makes a
    // default-constructed reward the empty one.
    std::int64_t Gold = 0;
    int Gems = 0;
    int Tokens = 0;
    std::vector<std::string> Weapons;
    std::vector<std::string> Gears;
    std::vector<metagame::TemporaryBoostDataOffers> TemporaryBoosts;
    OrderedMap<std::string, int> GenericCurrencies;
    std::vector<metagame::LootBoxOffer> LootBoxOffer;
    std::vector<metagame::ItemAmount> SpecialBullets;

    IapReward() = default;
    explicit IapReward(const metagame::IAPItems& items);
    explicit IapReward(const StoreItemPackData& pack);

    static IapReward EmptyReward() { return {}; }
};

}  // namespace karvex::store
