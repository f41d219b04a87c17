#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "game/metagame/records/rewards.h"

namespace karvex::economy {

/// What the player receives in place of an item that they already own.
struct CompensationReceipt {
    int gems = 0;
    std::int64_t gold = 0;
    int tokens = 0;

    void Describe(Fields& fields);
    std::string ToString() const;
};

/// One granted weapon, piece of gear, pattern or decal.
struct ItemReceipt {
    std::string id;
    std::optional<CompensationReceipt> compensation;

    void Describe(Fields& fields);
};

/// It may carry both bullets and a compensation.
struct SpecialBulletReceipt {
    std::string id;
    int amount = 0;
    std::optional<CompensationReceipt> compensation;

    void Describe(Fields& fields);
};

/// What the game server has just granted.
struct ClaimableReceipt {
    using CompensationReceipt = economy::CompensationReceipt;
    using GearReceipt = ItemReceipt;
    using ModReceipt = metagame::ModReward;
    using SpecialBulletReceipt = economy::SpecialBulletReceipt;
    using TemporaryBoostReceipt = ItemReceipt;
    using WeaponReceipt = ItemReceipt;

    std::vector<GearReceipt> gears;
    std::vector<ModReceipt> mods;
    /// One entry for each unit.
    std::vector<TemporaryBoostReceipt> temporaryBoosts;
    std::vector<WeaponReceipt> weapons;
    int gems = 0;
    std::int64_t gold = 0;
    int tokens = 0;
    OrderedMap<std::string, int> currencies;
    std::vector<SpecialBulletReceipt> specialBullets;
    std::vector<metagame::LootBoxOffer> lootBoxes;

    void Describe(Fields& fields);

    bool HasWeaponRewards() const { return !weapons.empty(); }
    bool HasGearRewards() const { return !gears.empty(); }
    bool HasModsRewards() const { return !mods.empty(); }
    bool HasTemporaryBoostsRewards() const { return !temporaryBoosts.empty(); }
    bool HasSpecialBulletsRewards() const { return !specialBullets.empty(); }
    bool HasLootBoxes() const { return !lootBoxes.empty(); }
    bool HasGoldRewards() const { return gold > 0; }
    bool HasGemRewards() const { return gems > 0; }
    bool HasTokenRewards() const { return tokens > 0; }
    bool HasCurrencyRewards() const;
    bool IsEmpty() const;

    /// With the boosts counted as "patterns" and "decals", and without empty lists.
    JsonValue ToAnalyticsFormat() const;
    std::string ToString() const;
};

}  // namespace karvex::economy
