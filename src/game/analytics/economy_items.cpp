#include "game/analytics/analytics_user_properties.h"
#include "game/analytics/economy_analytics.h"

namespace karvex::analytics {

void EconomyAnalytics::AddCurrency(const store::CurrencyItemData& currency, std::int64_t amount) {
    // TODO(analytics): add a variation for a soft, hard or PvP item.
}

void EconomyAnalytics::AddWeapon(const weapons::WeaponData& weapon) {
    // TODO(analytics): add the item, its mania id and the weapon user properties.
}

void EconomyAnalytics::AddWeaponUpgrade(const weapons::UpgradablePart& part) {
    // TODO(analytics): add the upgrade and the weapon user properties.
}

void EconomyAnalytics::AddGear(const gear::GearData& item) {
    // TODO(analytics): add the item, its mania id and the gear user properties.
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
    // TODO(analytics): rank the owned weapons' tiers.
    return "0";
}

int EconomyAnalytics::CalcMaxGearTier() {
    // TODO(analytics): answer the highest tier of the owned gear.
    return 0;
}

std::string EconomyAnalytics::CalcWeaponInventory() {
    // TODO(analytics): list the owned weapons.
    return {};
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
