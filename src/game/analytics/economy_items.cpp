#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "base/enum.h"
#include "framework/analytics/catalog/games/karvex/economy_transaction.pb.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/vocabulary.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/campaign/model/region_data.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/gear_upgrade.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_item.h"
#include "game/profile/profile.h"
#include "game/store/currency.h"
#include "game/store/items/consumable_item_data.h"
#include "game/store/items/currency_item_data.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {
namespace {

/// A plain tier ranks as its number, a range such as "3-4" half a step above its top.
double TierRank(std::string_view tier) {
    const auto read = [](std::string_view text, double& number) {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        number = value;
        return error == std::errc() && end == text.data() + text.size();
    };
    double rank = 0;
    if (read(tier, rank)) return rank;
    const std::size_t dash = tier.rfind('-');
    if (dash != std::string_view::npos && read(tier.substr(dash + 1), rank)) return rank + 0.5;
    // A tier that is neither a number nor ends in one ranks lowest, below every tier that reads.
    return 0;
}

// The inventories belong to the running application: a transaction closed while a restart is under way has no player,
// and lists nothing owned.
std::vector<Ref<gear::GearData>> OwnedGear() {
    if (!App::IsValid()) return {};
    return App::GearManager().OwnedGear();
}

std::vector<Ref<weapons::WeaponData>> OwnedWeapons() {
    if (!App::IsValid()) return {};
    return App::User().OwnedWeapons();
}

}  // namespace

void EconomyAnalytics::AddCurrency(const store::CurrencyItemData& currency, std::int64_t amount) {
    switch (store::CurrencyTypeUtils::CurrencyTypeFromItem(&currency)) {
        case store::CurrencyType::SoftCurrency: return CurrencyVariation(Currencies::Soft, amount);
        case store::CurrencyType::HardCurrency: return CurrencyVariation(Currencies::Hard, amount);
        case store::CurrencyType::PVPCurrency: return CurrencyVariation(Currencies::Pvp, amount);
        default: return;
    }
}

void EconomyAnalytics::AddWeapon(const weapons::WeaponData& weapon) {
    AddItemReceived("Weapon", weapon.Name(), 1);
    TransactionData().set_upgrademania_id(weapon.ManiaId());
    AddWeaponUserProperties();
}

void EconomyAnalytics::AddWeaponUpgrade(const weapons::UpgradablePart& part) {
    AddUpgradeReceived("Weapon", part.Name(), part.Level() + 1, part.ManiaId(), part.DeliveryTime());
    AddWeaponUserProperties();
}

void EconomyAnalytics::AddGear(const gear::GearData& item) {
    AddItemReceived("Gear", item.Name(), 1);
    TransactionData().set_upgrademania_id(item.ManiaId());
    AddGearUserProperties();
}

void EconomyAnalytics::AddGearUpgrade(const gear::GearUpgrade& upgrade) {
    AddUpgradeReceived("Gear", upgrade.Data().Name(), upgrade.CurrentLevel() + 1, upgrade.ManiaId(),
                       upgrade.DeliveryTime());
    AddGearUserProperties();
}

void EconomyAnalytics::AddPattern(const gear::PatternData& pattern) {
    AddItemReceived("Pattern", pattern.Title(), 1);
}

void EconomyAnalytics::AddDecal(const gear::DecalData& decal) {
    AddItemReceived("Decal", decal.Title(), 1);
}

void EconomyAnalytics::AddTemporaryBoost(const gear::TemporaryBoostData* boost) {
    if (const auto* pattern = dynamic_cast<const gear::PatternData*>(boost)) AddPattern(*pattern);
    if (const auto* decal = dynamic_cast<const gear::DecalData*>(boost)) AddDecal(*decal);
    AddConsumablesInventoryUserProperties();
}

void EconomyAnalytics::AddMod(const mods::ModData& mod) {
    AddItemReceived("Mod", mod.AnalyticsKey(), 1);
}

void EconomyAnalytics::AddMod(const mods::ModItem& mod) {
    // An owned mod whose definition is not in this build's catalogue has no analytics key to be listed under.
    if (!mod.ModInfo()) return;
    AddItemReceived("Mod", mod.ModInfo()->AnalyticsKey() + "_" + std::to_string(mod.CurrentLevel()), 1);
}

void EconomyAnalytics::AddSpecialBulletsFromStore(const mods::SpecialBulletStoreData& entry) {
    AddBulletsInventoryUserProperties();
    // A store entry that names a bullet missing from the catalogue has no title to list.
    if (entry.data) AddItemReceived("SpecialBullet", entry.data->Title(), entry.amount);
}

void EconomyAnalytics::AddBulletsInventoryUserProperties() {
    std::string inventory;
    // The bullet manager belongs to the running application; without it the player owns no bullets.
    if (const auto* bullets = app::Holdings::Find<mods::SpecialBulletManager>()) {
        for (const Ref<mods::SpecialBulletData>& bullet : bullets->OwnedSpecialBullets()) {
            if (!inventory.empty()) inventory += ", ";
            inventory += bullet->AnalyticsID() + "=" + std::to_string(bullet->Amount());
        }
    }
    _toolsAnalytics.SetUserProperty(AnalyticsUserProperties::SpecialBulletsInventory, inventory);
}

void EconomyAnalytics::AddWeaponUserProperties() {
    _userProperties[AnalyticsUserProperties::MaxWeaponTier] = CalcMaxWeaponTier();
    _eventUserProperties[AnalyticsUserProperties::WeaponInventory] = CalcWeaponInventory();
}

void EconomyAnalytics::AddGearUserProperties() {
    _userProperties[AnalyticsUserProperties::MaxGearTier] = CalcMaxGearTier();
    _eventUserProperties[AnalyticsUserProperties::GearInventory] = CalcGearInventory();
}

void EconomyAnalytics::AddConsumablesInventoryUserProperties() {
    _toolsAnalytics.SetUserProperty(AnalyticsUserProperties::ConsumablesInventory, CalcConsumablesInventory());
}

void EconomyAnalytics::QueueProgressUserProperties() {
    // Without an application there is no player whose progress to queue; the next transaction queues it.
    if (!App::IsValid()) return;
    const profile::Profile& user = App::User();
    if (!_userProperties.contains(AnalyticsUserProperties::CurrentCity)) {
        // A region list with no top region (nothing unlocked yet) has no city to report.
        if (const Ref<campaign::RegionData> top = user.Regions().Top()) {
            _userProperties[AnalyticsUserProperties::CurrentCity] = top->Number() + 1;
        }
    }
    if (!_userProperties.contains(AnalyticsUserProperties::PvpPatent)) {
        _userProperties[AnalyticsUserProperties::PvpPatent] = EnumName(user.Patent());
    }
}

std::string EconomyAnalytics::CalcMaxWeaponTier() {
    std::vector<Ref<weapons::WeaponData>> owned = OwnedWeapons();
    if (owned.empty()) return "0";
    std::ranges::stable_sort(owned, {}, [](const auto& weapon) { return TierRank(weapon->Tier()); });
    return owned.back()->Tier();
}

// With no gear owned the highest tier is 0, as the weapons' is "0".
int EconomyAnalytics::CalcMaxGearTier() {
    int tier = 0;
    for (const Ref<gear::GearData>& gear : OwnedGear()) tier = std::max(tier, gear->Tier());
    return tier;
}

std::string EconomyAnalytics::CalcWeaponInventory() {
    std::string inventory;
    for (const Ref<weapons::WeaponData>& weapon : OwnedWeapons()) {
        if (!inventory.empty()) inventory += ',';
        inventory += weapon->UniqueId();
    }
    return inventory;
}

std::string EconomyAnalytics::CalcGearInventory() {
    std::string inventory;
    for (const Ref<gear::GearData>& gear : OwnedGear()) {
        if (gear->IsDefault()) continue;
        if (!inventory.empty()) inventory += ',';
        inventory += gear->UniqueId();
    }
    return inventory;
}

std::string EconomyAnalytics::CalcConsumablesInventory() {
    // As the other inventories: nothing is owned without an application.
    if (!App::IsValid()) return {};
    std::string inventory;
    for (const Ref<store::IConsumableItem>& item : App::User().OwnedConsumables()) {
        if (!inventory.empty()) inventory += ", ";
        inventory += fmt::format("{}={}", item->UniqueId(), item->Amount());
    }
    return inventory;
}

}  // namespace karvex::analytics
