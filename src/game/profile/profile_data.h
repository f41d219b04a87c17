#pragma once

#include <string>
#include <vector>

#include "base/time_span.h"
#include "engine/content/asset.h"
#include "game/profile/inventory.h"
#include "game/profile/profile_types.h"

namespace karvex::profile {

class XPLevelData;
struct XPLevelInfo;

/// What a profile is made of. The currency, rank, streak, respawn and energy items must also be in the inventory,
/// which is what saves their amounts. Its fields are public and read as they are, so no properties stand over them.
/// It is the profile's record, but a content asset of its own, which content names by its type, and which the files
/// that hold one declare ahead: so it stands beside Profile rather than inside it.
class ProfileData : public Asset {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    /// Fills `regionsData` from "RegionsData/".
    void LoadRegions();
    /// The experience level table's.
    int MaxXPLevel() const;
    XPLevelInfo GetXPLevelInfo(int level) const;

    std::vector<std::string> regionsDataName;
    std::vector<Ref<campaign::RegionData>> regionsData;
    std::vector<Ref<campaign::LevelData>> detachedLevels;
    Inventory::InventoryData inventoryData;
    std::vector<Ref<store::StoreItemPackData>> storeItemPacks;
    Ref<store::CurrencyItemData> softCurrencyData;
    Ref<store::CurrencyItemData> hardCurrencyData;
    Ref<store::CurrencyItemData> pvpCurrencyData;
    Ref<store::CurrencyItemData> rankData;
    Ref<core::GenericItemData> pvpWinStreak;
    Ref<core::GenericItemData> arenaRespawnData;
    /// For the recharge forecasts; the energy item has a period of its own.
    TimeSpan timePerNextEnergy;
    Ref<store::TimeRechargeableItemData> energyItem;
    Ref<weapons::WeaponData> firstWeapon;
    Ref<store::StoreItemPackData> skip;
    Ref<economy::RewardsData> headshotReward;
    Ref<core::ItemData> doNothingItem;
    Ref<XPLevelData> xpLevelData;
};

}  // namespace karvex::profile
