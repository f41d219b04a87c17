/*
 * Turns the gear and weapon catalogues into groups, counts and upgrade shares, and switches the
 * gear tab between its locked and unlocked views. The gear functions start from one filtered list
 * and differ only in what they gather per slot. The weapon sorter builds its tier index once, in
 * its constructor, and its queries then read that index without changing it. The upgrade
 * statistics split levels at a fixed cap into two currencies and add them up over the weapon parts
 * asked for. The tab presenter reads the player's top region whenever it is enabled.
 */
#include "game/profilehub/nest/groupings.h"

#include <algorithm>
#include <set>

#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/compliance/regional_rules.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profilehub {

KARVEX_COMPONENT(DezivesNestGearsTabPresenter);

// Matches gear by unique id and not by reference, so a hidden entry also hides a catalogue entry
// that is a different object with the same id. With no hidden list the catalogue is returned
// unfiltered, in its own order.
GetGearsBySlot::GearList GetGearsBySlot::GetAllVisibleGears(const GearList* hiddenGears) {
    const GearList& all = App::GearManager().AllGearList();
    if (!hiddenGears) return all;
    // An empty entry (gear that this build's content lacks) is neither hidden nor shown.
    std::set<std::string> hidden;
    for (const Ref<gear::GearData>& item : *hiddenGears) {
        // Owned gear never enters the hidden set, so a special item shows up as soon as the player
        // has it.
        if (item && !item->IsOwned()) hidden.insert(item->UniqueId());
    }
    GearList visible;
    for (const Ref<gear::GearData>& item : all) {
        if (item && !hidden.contains(item->UniqueId())) visible.push_back(item);
    }
    return visible;
}

// Keeps catalogue order within a slot. A slot with no visible gear has no key, so look it up with
// find and not with at.
std::map<gear::GearSlot, GetGearsBySlot::GearList> GetGearsBySlot::GetAllGearsBySlot(
    const GearList* hiddenSpecialGears) {
    std::map<gear::GearSlot, GearList> bySlot;
    for (const Ref<gear::GearData>& item : GetAllVisibleGears(hiddenSpecialGears)) bySlot[item->Slot()].push_back(item);
    return bySlot;
}

std::map<gear::GearSlot, int> GetGearsBySlot::CountGearsBySlot(const GearList* hiddenSpecialGears) {
    std::map<gear::GearSlot, int> counts;
    // A slot's count starts at zero on first use, so a slot appears here only with a count of one
    // or more.
    for (const Ref<gear::GearData>& item : GetAllVisibleGears(hiddenSpecialGears)) ++counts[item->Slot()];
    return counts;
}

std::map<gear::GearSlot, int> GetGearsBySlot::CountOwnedGearsBySlot(const GearList* hiddenSpecialGears) {
    std::map<gear::GearSlot, int> counts;
    for (const Ref<gear::GearData>& item : GetAllVisibleGears(hiddenSpecialGears)) {
        if (item->IsOwned()) ++counts[item->Slot()];
    }
    return counts;
}

// The order matters: the tier list is copied from the keys of the map that SortByTier fills, and
// would be empty if it were built first.
WeaponCategorySorter::WeaponCategorySorter(WeaponList allWeapons) : _weapons(std::move(allWeapons)) {
    SortByTier();
    FillSortedTiersArray();
}

void WeaponCategorySorter::SortByTier() {
    // An empty entry (a weapon that this build's content lacks) belongs to no tier.
    for (const Ref<weapons::WeaponData>& weapon : _weapons) {
        if (weapon) _weaponsByTier[weapon->MinTier()].push_back(weapon);
    }
}

// The map is ordered by its integer key, so the tiers come out ascending and without duplicates:
// weapons of lowest tier 3, 1 and 3 give 1, 3.
void WeaponCategorySorter::FillSortedTiersArray() {
    _sortedTiers.clear();
    for (const auto& [tier, list] : _weaponsByTier) _sortedTiers.push_back(tier);
}

std::vector<WeaponCategorySorter::TierWeaponsInfo> WeaponCategorySorter::GetWeaponsByTierInfo() const {
    std::vector<TierWeaponsInfo> infos;
    for (const int tier : _sortedTiers) {
        // The lookup cannot fail, because the tiers were copied from this map's keys. The list
        // holds at least one weapon for the same reason, so a share computed from the total never
        // divides by zero.
        const WeaponList& list = _weaponsByTier.at(tier);
        const int owned =
            static_cast<int>(std::ranges::count_if(list, [](const auto& weapon) { return weapon->Owned(); }));
        infos.push_back({tier, static_cast<int>(list.size()), owned});
    }
    return infos;
}

// A tier that no weapon starts at gives an empty result, not an error. Weapons are grouped under
// their lowest tier only, so one usable in several tiers is found under the first of them.
OrderedMap<weapons::Category, WeaponCategorySorter::WeaponList> WeaponCategorySorter::GetWeaponsByCategory(
    int targetTier) const {
    OrderedMap<weapons::Category, WeaponList> byCategory;
    const auto tier = _weaponsByTier.find(targetTier);
    if (tier == _weaponsByTier.end()) return byCategory;
    const compliance::ChinaWeaponsAvailableConfig& names = compliance::ChinaWeaponsAvailableConfig::Get();
    for (const Ref<weapons::WeaponData>& weapon : tier->second) {
        // The regional name rule drops weapons here, while the totals per tier are counted without
        // it, so a tier can list fewer weapons than its total says.
        if (!names.WeaponNameCanHaveEnglishLetters(weapon->Title())) continue;
        byCategory[weapon->WeaponCategory()].push_back(weapon);
    }
    return byCategory;
}

// Appends to the list and never clears it, which lets the caller below gather several tiers into
// one list.
void WeaponCategorySorter::GetTierWeaponsOrderedByCategory(int targetTier, WeaponList& weaponsToFill) const {
    for (const auto& [category, list] : GetWeaponsByCategory(targetTier))
        weaponsToFill.insert(weaponsToFill.end(), list.begin(), list.end());
}

// Within a tier, weapons of one category are brought together: categories A, B, A in tier 1 come
// out as A, A, B, followed by the weapons of the next tier.
WeaponCategorySorter::WeaponList WeaponCategorySorter::GetWeaponsOrderedByTierAndCategory() const {
    WeaponList ordered;
    for (const int tier : _sortedTiers) GetTierWeaponsOrderedByCategory(tier, ordered);
    return ordered;
}

// Splits a part's highest level at the cap of 5: a maximum of 8 gives 5 coin levels and 3 PvP
// levels, a maximum of 4 gives 4 and 0.
void WeaponStatisticsCollector::GetTotalUpgradesForWeaponPart(const weapons::WeaponData& data, const std::string& part,
                                                              int& totalSoft, int& totalPvp) {
    const int max = data.Upgrades().GetMaxLevel(part);
    totalSoft = std::min(max, MaxUpgradesSinglePlayer);
    totalPvp = max > MaxUpgradesSinglePlayer ? max - MaxUpgradesSinglePlayer : 0;
}

// Uses the same split as the totals, so made and total can be compared: level 6 counts as 5 coin
// levels and 1 PvP level. PvP levels count only once the coin levels are full.
void WeaponStatisticsCollector::GetUpgradesMadeForWeaponPart(const weapons::WeaponData& data, const std::string& part,
                                                             int& totalSoftMade, int& totalPvpMade) {
    const int level = data.Upgrades().GetLevel(part);
    totalSoftMade = std::min(level, MaxUpgradesSinglePlayer);
    totalPvpMade = level > MaxUpgradesSinglePlayer ? level - MaxUpgradesSinglePlayer : 0;
}

// Sums levels over the parts before dividing, so a part with more levels weighs more. With
// maximums 8 and 5 and levels 6 and 2, coins give 7 of 10, or 0.7, and PvP gives 1 of 3.
WeaponStatisticsCollector::WeaponStatistics WeaponStatisticsCollector::CollectUpgradeStatisticsFor(
    const weapons::WeaponData& data, const std::vector<std::string>& partsOfInterest) {
    int totalSoft = 0;
    int totalPvp = 0;
    int softMade = 0;
    int pvpMade = 0;
    for (const std::string& part : partsOfInterest) {
        int soft = 0;
        int pvp = 0;
        GetTotalUpgradesForWeaponPart(data, part, soft, pvp);
        totalSoft += soft;
        totalPvp += pvp;
        GetUpgradesMadeForWeaponPart(data, part, soft, pvp);
        softMade += soft;
        pvpMade += pvp;
    }
    WeaponStatistics statistics;
    // The divisor is at least 1, so a weapon with no PvP levels gets a share of 0.
    statistics.PvpUpgradesCompleted = static_cast<float>(pvpMade) / static_cast<float>(std::max(totalPvp, 1));
    // 0 / 0 stays not a number: the status widget hides itself on it.
    statistics.SoftCurrencyUpgradesCompleted = static_cast<float>(softMade) / static_cast<float>(totalSoft);
    return statistics;
}

WeaponStatisticsCollector::WeaponStatistics WeaponStatisticsCollector::CollectUpgradeStatisticsExcludingSilencer(
    const weapons::WeaponData& data) {
    return CollectUpgradeStatisticsFor(data, {"Clip", "Muzzle", "Ammo", "Scope", "Body"});
}

void DezivesNestGearsTabPresenter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("lockedGearView", _lockedGearView);
    fields.Required("unlockedGearView", _unlockedGearView);
}

void DezivesNestGearsTabPresenter::SetGearView() {
    const Ref<campaign::RegionData> top = App::User().Regions().Top();
    // Gear opens from the second tier on; a profile with no region yet counts as the first tier.
    SetGearViewAvailable((top ? top->Tier() : 1) > 1);
}

// Both views are set on every call, so exactly one of the two is active afterwards, whatever their
// state was before.
void DezivesNestGearsTabPresenter::SetGearViewAvailable(bool available) {
    _unlockedGearView->SetActive(available);
    _lockedGearView->SetActive(!available);
}

}  // namespace karvex::profilehub
