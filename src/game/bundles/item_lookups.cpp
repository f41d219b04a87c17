/*
 * Resolves ids to gear, weapons, boosts, mods and bullets through the application's managers and
 * the user's inventory, derives a buyable's currency from its costs, and picks the package
 * identifier of the running edition. The item lookups keep nothing between calls and ask the
 * application each time, so its managers have to be there before the first one.
 */
#include "game/bundles/item_lookups.h"

#include "framework/core/app/runtime_info.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"
#include "game/store/buyable.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::bundles {

Ref<gear::GearData> GetItemData::GetGearFromId(std::string_view id) {
    // A walk over the whole gear list, so its cost grows with the list; the first match wins.
    for (const auto& gear : App::GearManager().AllGearList()) {
        if (gear->UniqueId() == id) return gear;
    }
    return nullptr;
}

Ref<weapons::WeaponData> GetItemData::GetWeaponFromId(std::string_view id) {
    // The search covers the user's inventory, not every weapon in the game.
    return App::User().Inventory().FindUniqueId(id).As<weapons::WeaponData>();
}

Ref<gear::TemporaryBoostData> GetItemData::GetTemporaryBoostFromId(std::string_view id) {
    // Decals are asked only when no pattern has the id, and their answer is passed on as it is,
    // empty or not.
    if (const auto pattern = App::GearManager().GetPatternById(id)) return pattern;
    return App::GearManager().GetDecalById(id);
}

mods::ModItemPtr GetItemData::GenerateModItem(std::string_view id, int level) {
    const Ref<mods::ModData> mod = App::ModManager().GetModFromId(id);
    return mod ? mods::ModItem::Create(mod, level, 0, 1, -1) : nullptr;
}

mods::SpecialBulletStoreData GetItemData::GetSpecialBulletDataFromReward(const metagame::ItemAmount& reference) {
    return {App::SpecialBulletManager().GetBulletById(reference.id), reference.amount};
}

store::CurrencyType IBuyableExtensions::Currency(const store::IBuyable& buyable) {
    // The order decides when several costs are set: 0 soft, 50 hard and 10 PvP give HardCurrency,
    // and the PvP cost is not looked at.
    if (buyable.SoftCurrencyCost() > 0) return store::CurrencyType::SoftCurrency;
    if (buyable.HardCurrencyCost() > 0) return store::CurrencyType::HardCurrency;
    if (buyable.PVPCurrencyCost() > 0) return store::CurrencyType::PVPCurrency;
    return store::CurrencyType::Invalid;
}

bool IBuyableExtensions::IsFree(const store::IBuyable& buyable) {
    // Rests on the same three costs, so a currency added to the enumeration has to be added to
    // Currency as well, or its items would count as free.
    return Currency(buyable) == store::CurrencyType::Invalid;
}

const std::string& BundleId::Id() {
    // Only the Korean edition is told apart here; the iOS identifier has to be asked for by its
    // own function.
    return core::RuntimeInfo::IsKorea() ? KoreaId() : app::ProductSettings::Get().bundleId;
}

const std::string& BundleId::KoreaId() {
    return app::ProductSettings::Get().koreaBundleId;
}

const std::string& BundleId::iOSId() {
    return app::ProductSettings::Get().iosBundleId;
}

}  // namespace karvex::bundles
