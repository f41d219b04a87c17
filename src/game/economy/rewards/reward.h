#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ordered_map.h"
#include "game/metagame/records/rewards.h"

namespace karvex::economy {

/// The server's description of a reward that has not been granted yet.
struct Reward {
    struct Mod {
        std::string id;
        int level = 0;

        void Describe(Fields& fields);
    };

    std::vector<std::string> gears;
    std::vector<std::string> weapons;
    std::vector<std::string> temporaryBoosts;
    std::int64_t gold = 0;
    int gems = 0;
    int tokens = 0;
    std::vector<Mod> mods;
    OrderedMap<std::string, int> currencies;

    void Describe(Fields& fields);

    bool HasGearRewards() const { return !gears.empty(); }
    bool HasWeaponRewards() const { return !weapons.empty(); }
    bool HasGoldRewards() const { return gold > 0; }
    bool HasGemsRewards() const { return gems > 0; }
    bool HasTokensRewards() const { return tokens > 0; }
    bool HasGenericCurrenciesRewards() const;
    /// No name and 0 when it is not listed.
    std::pair<std::string, int> GetCurrency(std::string_view currencyName) const;
};

}  // namespace karvex::economy
