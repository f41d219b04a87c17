/*
 * Ties the profile's designer record to its named content fields, checks the record, and turns its
 * region names into loaded regions. CheckContent reports problems and carries on, whereas
 * LoadRegions throws at the first bad region. LoadRegions fills the list that the Profile
 * constructor reads, so it has to run before a profile is built.
 */
#include "game/profile/profile_data.h"

#include <algorithm>
#include <set>

#include "engine/content/content_check.h"
#include "engine/content/resources.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/rewards_data.h"
#include "game/profile/xp_level_data.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/items/time_rechargeable_item_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profile {

namespace {

Ref<campaign::RegionData> LoadRegion(const std::string& name) {
    return Resources::Load<campaign::RegionData>("RegionsData/" + name);
}

}  // namespace

KARVEX_ASSET(ProfileData);

// `regionsData` is not among the fields, because LoadRegions derives it from `regionsDataName`.
void ProfileData::Describe(Fields& fields) {
    fields("regionsDataName", regionsDataName);
    fields("detachedLevels", detachedLevels);
    fields("inventoryData", inventoryData);
    fields("storeItemPacks", storeItemPacks);
    fields.Required("softCurrencyData", softCurrencyData);
    fields.Required("hardCurrencyData", hardCurrencyData);
    fields.Required("pvpCurrencyData", pvpCurrencyData);
    fields.Required("rankData", rankData);
    fields.Required("pvpWinStreak", pvpWinStreak);
    fields.Required("arenaRespawnData", arenaRespawnData);
    fields("timePerNextEnergy", timePerNextEnergy);
    fields.Required("energyItem", energyItem);
    fields("firstWeapon", firstWeapon);
    fields("skip", skip);
    fields.Required("headshotReward", headshotReward);
    fields("doNothingItem", doNothingItem);
    fields.Required("xpLevelData", xpLevelData);
}

void ProfileData::CheckContent(ContentReport& report) {
    for (const std::string& name : regionsDataName) {
        if (!LoadRegion(name)) report.Error("there is no region " + name);
    }
    std::set<std::string> ids;
    for (const Ref<core::ItemData>& item : inventoryData.items) {
        // An insert that adds nothing means the id was already taken, so three items sharing one
        // id give two errors. Empty entries are skipped.
        if (item && !ids.insert(item->UniqueId()).second) report.Error("two items have the id " + item->UniqueId());
    }
    const std::initializer_list<Ref<core::ItemData>> saved = {softCurrencyData, hardCurrencyData, pvpCurrencyData,
                                                              rankData,         pvpWinStreak,     arenaRespawnData,
                                                              energyItem,       firstWeapon};
    // Relies on the ids gathered above, so it must follow that loop. An unset reference is passed
    // over here.
    for (const Ref<core::ItemData>& item : saved) {
        if (item && !ids.contains(item->UniqueId())) report.Error(item->Name() + " is not in the inventory");
    }
}

int ProfileData::MaxXPLevel() const {
    return xpLevelData->MaxXPLevel();
}

XPLevelInfo ProfileData::GetXPLevelInfo(int level) const {
    return xpLevelData->GetXPLevelInfo(level);
}

void ProfileData::LoadRegions() {
    // Emptied first, so that a second call does not list the regions twice.
    regionsData.clear();
    for (const std::string& name : regionsDataName) {
        const Ref<campaign::RegionData> region = LoadRegion(name);
        // Stops the load at this name; the regions before it are already set up and stay in the
        // list.
        if (!region) throw InvalidCastError("RegionsData/" + name + " is not a region");
        region->Setup();
        regionsData.push_back(region);
    }
}

}  // namespace karvex::profile
