/*
 * Works out the bonus an event gives for upgraded weapons and gear, and decides which modes and
 * weapons its filter admits. Bonuses are fractions found by looking an item's id up in the
 * configured groups and scaling by its upgrades; `FormatBonusPoints` turns them into percent at
 * the end. The filter keeps the server's names as text and parses them when asked, so an unknown
 * name is passed over instead of failing. An absent list and an empty one mean different things
 * throughout the filter.
 */
#include "game/liveevents/model/points_config.h"

#include <algorithm>

#include "base/fields.h"
#include "base/numbers.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents {
namespace {

bool Lists(const std::vector<std::string>& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

// Absent stays absent, while names that do not parse are dropped: "Arena" with an unknown name
// gives just Arena, and a list of unknown names alone gives an empty list, not an absent one.
template <class Enum>
std::optional<std::vector<Enum>> ParseNames(const std::optional<std::vector<std::string>>& names) {
    if (!names) return std::nullopt;
    std::vector<Enum> values;
    for (const std::string& name : *names) {
        if (const auto value = TryParseEnum<Enum>(name, true)) values.push_back(*value);
    }
    return values;
}

}  // namespace

void WeaponUpgradesBasePointsMultiplier::Describe(Fields& fields) {
    fields("multiplier", multiplier);
    fields("weaponIDs", weaponIDs);
}

void GearUpgradesBasePointsMultiplier::Describe(Fields& fields) {
    fields("multiplier", multiplier);
    fields("gearIDs", gearIDs);
}

// The order of the groups matters: if the first gives 0.5 and a later one 0.2 for the same weapon,
// the answer is 0.5 and the two are not added.
float PointsBaseConfig::GetEventWeaponUpgradeBonus(const std::string& equippedWeaponID) const {
    for (const auto& group : weaponUpgradesBaseMultipliers) {
        if (Lists(group.weaponIDs, equippedWeaponID)) return group.multiplier;
    }
    return 0;
}

// The group's multiplier is per upgrade: 0.02 with 10 upgrades gives 0.2, shown as 20 percent.
float PointsBaseConfig::GetEventWeaponTotalUpgradeBonus(const weapons::WeaponData& weapon) const {
    return GetEventWeaponUpgradeBonus(weapon.UniqueId()) * static_cast<float>(weapon.TotalUpgrades());
}

float PointsBaseConfig::GetPlayerEventWeaponUpgradeBonus() const {
    const Ref<weapons::WeaponData> selected = App::User().SelectedWeapon();
    // A profile with no weapon selected (a fresh one, before its first pick) has no bonus to show.
    return selected ? GetEventWeaponTotalUpgradeBonus(*selected) : 0;
}

// The weapon bonus grows linearly with the upgrades, so one more adds exactly the multiplier,
// whatever the present level.
float PointsBaseConfig::GetUpgradeBonusDeltaForWeapon(const weapons::WeaponData& weapon) const {
    return GetEventWeaponUpgradeBonus(weapon.UniqueId());
}

float PointsBaseConfig::GetEventSingleGearUpgradeBonus(const gear::GearData& gear) const {
    float bonus = 0;
    for (const auto& group : gearUpgradesBaseMultipliers) {
        if (Lists(group.gearIDs, gear.UniqueId())) {
            bonus += group.multiplier * static_cast<float>(gear.Upgrade().CurrentLevel());
        }
    }
    return bonus;
}

float PointsBaseConfig::GetUpgradeBonusDeltaForGear(const gear::GearData& gear) const {
    for (const auto& group : gearUpgradesBaseMultipliers) {
        if (Lists(group.gearIDs, gear.UniqueId())) return group.multiplier;
    }
    return 0;
}

float PointsBaseConfig::GetEventGearUpgradeBonus() const {
    // The game's root is tested before the gear manager is asked for, so without it the bonus
    // reads as 0.
    if (gearUpgradesBaseMultipliers.empty() || !App::IsValid()) return 0;
    float bonus = 0;
    for (const auto& [slot, gear] : App::GearManager().EquippedGear()) {
        // A slot may hold no gear.
        if (gear) bonus += GetEventSingleGearUpgradeBonus(*gear);
    }
    return bonus;
}

int PointsBaseConfig::FormatBonusPoints(float bonusMultiplier) {
    // Kept in a float so that the product is rounded to single precision before it becomes an
    // integer: 0.125 gives 12.5, which rounds to the even 12.
    const float percent = bonusMultiplier * 100.0f;
    return RoundToInt(percent);
}

void PointsBaseConfig::Describe(Fields& fields) {
    fields("weaponUpgradesBaseMultipliers", weaponUpgradesBaseMultipliers);
    fields("gearUpgradesBaseMultipliers", gearUpgradesBaseMultipliers);
}

void LeaguesConfig::Describe(Fields& fields) {
    fields("pointsPerHeadshot", pointsPerHeadshot);
    fields("headshotKillBonus", headshotKillBonus);
}

void HeadHuntersPointProcessor::Describe(Fields& fields) {
    fields("leaguesConfig", leaguesConfig);
    fields("streakMultipliers", streakMultipliers);
}

void PointProcessor::Describe(Fields& fields) {
    fields("HeadHunters", HeadHunters).OmitNull();
}

std::optional<std::vector<PointProcessorFilter::LiveEventGameMode>> PointProcessorFilter::GetValidGameModes() const {
    return ParseNames<PointProcessorFilter::LiveEventGameMode>(gameModes);
}

std::optional<std::vector<weapons::Category>> PointProcessorFilter::GetValidWeaponCategories() const {
    return ParseNames<weapons::Category>(weaponCategories);
}

// No list allows any weapon; an empty list allows none.
bool PointProcessorFilter::IsWeaponAllowed(const weapons::WeaponData& weapon) const {
    return !allowedWeaponIDs || Lists(*allowedWeaponIDs, weapon.UniqueId());
}

// A filter the server sent without the list names no mode, and no category below.
bool PointProcessorFilter::HasGameMode(PointProcessorFilter::LiveEventGameMode mode) const {
    if (!gameModes) return false;
    return std::ranges::any_of(*gameModes, [mode](const std::string& name) {
        // The parse gives an optional, and an empty optional equals no mode, so an unknown name
        // cannot match.
        return TryParseEnum<PointProcessorFilter::LiveEventGameMode>(name, true) == mode;
    });
}

// False for an absent list too, so a caller for whom absence means no restriction must test the
// list first, as `ValidWeapons` does.
bool PointProcessorFilter::HasWeaponCategory(weapons::Category category) const {
    if (!weaponCategories) return false;
    return std::ranges::any_of(*weaponCategories, [category](const std::string& name) {
        return TryParseEnum<weapons::Category>(name, true) == category;
    });
}

const std::optional<std::vector<Ref<weapons::WeaponData>>>& PointProcessorFilter::ValidWeapons() const {
    // Without a list of weapons nothing has been stored, so the member returned here is absent.
    if (_validWeapons || !allowedWeaponIDs) return _validWeapons;
    std::vector<Ref<weapons::WeaponData>> valid;
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        // As for play eligibility, a filter sent without categories restricts nothing by them: the weapons it lists
        // are the ones the player may play with, and the ones the event's screens name.
        const bool category = !weaponCategories || HasWeaponCategory(weapon->WeaponCategory());
        if (category && Lists(*allowedWeaponIDs, weapon->UniqueId())) {
            valid.push_back(weapon);
        }
    }
    // An empty result is stored as well and counts as computed, so the player's weapons are not
    // walked again. Weapons gained later do not join the list, and the returned reference lasts no
    // longer than the filter.
    _validWeapons = std::move(valid);
    return _validWeapons;
}

// Absent lists are left out instead of written as empty ones, which would turn "no restriction"
// into "nothing allowed". The computed weapons are not described, being derived from these lists
// and the player's profile.
void PointProcessorFilter::Describe(Fields& fields) {
    fields("gameModes", gameModes).OmitNull();
    fields("weaponCategories", weaponCategories).OmitNull();
    fields("allowedWeaponIDs", allowedWeaponIDs).OmitNull();
}

}  // namespace karvex::liveevents
