#include "game/analytics/economy_variation.h"

#include "game/analytics/vocabulary.h"
#include "game/app/app.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {

EconomyVariation EconomyVariation::FromClaimableReceipt(const economy::ClaimableReceipt& receipt) {
    EconomyVariation variation;
    variation.AddCurrencyVariations(receipt.gold, receipt.gems, receipt.tokens);
    for (const auto& [currency, amount] : receipt.currencies) variation.AddCurrencyVariation(currency, amount);
    // A duplicate's compensation is what the player got in its place, so it counts even when the item is unknown.
    // The inventory and the gear manager belong to the running application: while a restart is under way no item can be
    // found, and only the currencies and compensations of the receipt are kept.
    for (const economy::ClaimableReceipt::WeaponReceipt& weapon : receipt.weapons) {
        if (App::IsValid()) {
            const Ref<core::ItemData> item = App::User().Inventory().FindUniqueId(weapon.id);
            if (const auto* found = dynamic_cast<const weapons::WeaponData*>(item.Get())) variation.AddWeapon(found);
        }
        variation.AddCompensationReceipt(weapon.compensation ? &*weapon.compensation : nullptr);
    }
    for (const economy::ClaimableReceipt::GearReceipt& gear : receipt.gears) {
        if (App::IsValid()) {
            if (const Ref<gear::GearData> found = App::GearManager().GetGearFromId(gear.id)) variation.AddGear(found);
        }
        variation.AddCompensationReceipt(gear.compensation ? &*gear.compensation : nullptr);
    }
    return variation;
}

void EconomyVariation::AddCurrencyVariation(std::string_view currencyType, std::int64_t delta) {
    Currencies.push_back({std::string(currencyType), delta});
}

void EconomyVariation::AddCurrencyVariations(std::int64_t soft, std::int64_t hard, std::int64_t pvp) {
    AddCurrencyVariation(Currencies::Soft, soft);
    AddCurrencyVariation(Currencies::Hard, hard);
    AddCurrencyVariation(Currencies::Pvp, pvp);
}

void EconomyVariation::AddCompensationReceipt(const economy::ClaimableReceipt::CompensationReceipt* compensation) {
    if (!compensation) return;
    AddCurrencyVariations(compensation->gold, compensation->gems, compensation->tokens);
}

}  // namespace karvex::analytics
