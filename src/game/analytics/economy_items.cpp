#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "framework/analytics/catalog/games/karvex/economy_transaction.pb.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/analytics/economy_analytics.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/profile/profile.h"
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
    return 0;
}

std::vector<Ref<weapons::WeaponData>> OwnedWeapons() {
    if (!App::IsValid()) return {};
    return App::User().OwnedWeapons();
}

}  // namespace

void EconomyAnalytics::AddCurrency(const store::CurrencyItemData& currency, std::int64_t amount) {
    // TODO(analytics): add a variation for a soft, hard or PvP item.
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
    // TODO(analytics): add the upgrade and the gear user properties.
}

void EconomyAnalytics::AddPattern(const gear::PatternData& pattern) {
    // TODO(analytics): add the item by its title.
}

void EconomyAnalytics::AddDecal(const gear::DecalData& decal) {
    // TODO(analytics): add the item by its title.
}

void EconomyAnalytics::AddTemporaryBoost(const gear::TemporaryBoostData* boost) {
    // TODO(analytics): add a pattern or decal, and set the consumables user property.
}

void EconomyAnalytics::AddMod(const mods::ModData& mod) {
    // TODO(mods): add the item by its analytics key.
}

void EconomyAnalytics::AddMod(const mods::ModItem& mod) {
    // TODO(mods): add the item by its analytics key and level.
}

void EconomyAnalytics::AddSpecialBulletsFromStore(const mods::SpecialBulletStoreData& entry) {
    // TODO(mods): set the bullets user property and add the item.
}

void EconomyAnalytics::AddBulletsInventoryUserProperties() {
    // TODO(mods): list the owned special bullets.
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
    _tools.SetUserProperty(AnalyticsUserProperties::ConsumablesInventory, CalcConsumablesInventory());
}

void EconomyAnalytics::QueueProgressUserProperties() {
    // TODO(analytics): queue the current city and the PvP patent, unless they are queued.
}

std::string EconomyAnalytics::CalcMaxWeaponTier() {
    std::vector<Ref<weapons::WeaponData>> owned = OwnedWeapons();
    if (owned.empty()) return "0";
    std::ranges::stable_sort(owned, {}, [](const auto& weapon) { return TierRank(weapon->Tier()); });
    return owned.back()->Tier();
}

int EconomyAnalytics::CalcMaxGearTier() {
    // TODO(analytics): answer the highest tier of the owned gear.
    return 0;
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
    // TODO(analytics): list the owned gear.
    return {};
}

std::string EconomyAnalytics::CalcConsumablesInventory() {
    // TODO(analytics): list the owned consumables.
    return {};
}

}  // namespace karvex::analytics
