#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/ordered_map.h"
#include "base/ref.h"
#include "engine/scene/component.h"
#include "game/gear/gear_types.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::gear {
class GearData;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::profilehub {

/// The gear catalogue by slot, without the hidden special gear that the player does not own.
struct GetGearsBySlot {
    using GearList = std::vector<Ref<gear::GearData>>;

    static GearList GetAllVisibleGears(const GearList* hiddenGears);
    static std::map<gear::GearSlot, GearList> GetAllGearsBySlot(const GearList* hiddenSpecialGears);
    static std::map<gear::GearSlot, int> CountGearsBySlot(const GearList* hiddenSpecialGears);
    /// A slot without an owned item has no entry.
    static std::map<gear::GearSlot, int> CountOwnedGearsBySlot(const GearList* hiddenSpecialGears);
};

/// Weapons by their lowest tier, and within a tier by category in the order the categories first appear.
class WeaponCategorySorter {
public:
    struct TierWeaponsInfo {
        int Tier = 0;
        int TotalWeapons = 0;
        int OwnedWeapons = 0;
        float OwnedPercentage() const { return static_cast<float>(OwnedWeapons) / static_cast<float>(TotalWeapons); }
    };
    using WeaponList = std::vector<Ref<weapons::WeaponData>>;

    explicit WeaponCategorySorter(WeaponList allWeapons);

    std::vector<TierWeaponsInfo> GetWeaponsByTierInfo() const;
    OrderedMap<weapons::Category, WeaponList> GetWeaponsByCategory(int targetTier) const;
    void GetTierWeaponsOrderedByCategory(int targetTier, WeaponList& weaponsToFill) const;
    WeaponList GetWeaponsOrderedByTierAndCategory() const;

private:
    /// Each weapon goes to the list of its lowest tier, in the input's order.
    void SortByTier();
    void FillSortedTiersArray();

    std::map<int, WeaponList> _weaponsByTier;
    std::vector<int> _sortedTiers;
    WeaponList _weapons;
};

/// The share of upgrade levels reached: the five levels bought with coins, and those above them bought in PvP.
struct WeaponStatisticsCollector {
    struct WeaponStatistics {
        float PvpUpgradesCompleted = 0;
        float SoftCurrencyUpgradesCompleted = 0;
        static WeaponStatistics Default() { return {}; }
        /// Equal when both shares are; a share that is not a number equals nothing, itself included.
        bool operator==(const WeaponStatistics&) const = default;
    };

    static constexpr int MaxUpgradesSinglePlayer = 5;

    /// Over "Clip", "Muzzle", "Ammo", "Scope" and "Body"; the silencer and the grip do not count.
    static WeaponStatistics CollectUpgradeStatisticsExcludingSilencer(const weapons::WeaponData& data);
    /// The coins' share is not a number when no part has a level to buy.
    static WeaponStatistics CollectUpgradeStatisticsFor(const weapons::WeaponData& data,
                                                        const std::vector<std::string>& partsOfInterest);
    static void GetTotalUpgradesForWeaponPart(const weapons::WeaponData& data, const std::string& part, int& totalSoft,
                                              int& totalPvp);
    static void GetUpgradesMadeForWeaponPart(const weapons::WeaponData& data, const std::string& part,
                                             int& totalSoftMade, int& totalPvpMade);
};

/// Shows the gear tab's locked view until the second tier.
class DezivesNestGearsTabPresenter final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetGearView();
    void SetGearViewAvailable(bool available);

private:
    void OnEnable() override { SetGearView(); }

    Ref<SceneObject> _lockedGearView;
    Ref<SceneObject> _unlockedGearView;
};

}  // namespace karvex::profilehub
