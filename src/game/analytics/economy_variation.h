/*
 * Holds one reward or payment as plain lists until EconomyAnalytics::AddVariation writes them to
 * the open transaction. FromClaimableReceipt fills it from a receipt, and the Add methods only
 * append, so repeated currencies stay separate entries in the order they came.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "game/analytics/reported_types.h"
#include "game/economy/rewards/claimable_receipt.h"

namespace karvex::analytics {

/// What one reward or payment changed, collected before it is added to a transaction.
struct EconomyVariation {
    /// A gain (positive) or a payment (negative) in one currency.
    struct EconomyCurrencyVariation {
        std::string CurrencyType;
        std::int64_t Variation = 0;
    };

    static EconomyVariation FromClaimableReceipt(const economy::ClaimableReceipt& receipt);

    void AddCurrencyVariation(std::string_view currencyType, std::int64_t delta);
    // Appends all three even when they are zero; CurrencyVariation later records nothing for the
    // zeros.
    void AddCurrencyVariations(std::int64_t soft, std::int64_t hard, std::int64_t pvp);
    // Null means there was no compensation and adds nothing.
    void AddCompensationReceipt(const economy::ClaimableReceipt::CompensationReceipt* compensation);
    void AddWeapon(Ref<const weapons::WeaponData> weapon) { Weapons.push_back(std::move(weapon)); }
    void AddGear(Ref<const gear::GearData> item) { Gears.push_back(std::move(item)); }
    void AddMod(Ref<const mods::ModData> mod) { Mods.push_back(std::move(mod)); }
    void AddDecal(Ref<const gear::DecalData> decal) { Decals.push_back(std::move(decal)); }
    void AddPattern(Ref<const gear::PatternData> pattern) { Patterns.push_back(std::move(pattern)); }

    std::vector<EconomyCurrencyVariation> Currencies;
    // Entries here and in the lists below must not be null, as AddVariation dereferences each
    // without a check.
    std::vector<Ref<const weapons::WeaponData>> Weapons;
    std::vector<Ref<const gear::GearData>> Gears;
    std::vector<Ref<const mods::ModData>> Mods;
    std::vector<Ref<const gear::DecalData>> Decals;
    std::vector<Ref<const gear::PatternData>> Patterns;
};

}  // namespace karvex::analytics
