#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/ref.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::weapons {
class WeaponData;
}
namespace karvex::gear {
class GearData;
class GearManager;
class IGearManager;
}  // namespace karvex::gear
namespace karvex::profile {
class IWeaponManager;
}

namespace karvex {
class Fields;
}

namespace karvex::liveevents {

struct WeaponUpgradesBasePointsMultiplier {
    float multiplier = 0;
    std::vector<std::string> weaponIDs;

    void Describe(Fields& fields);
};

struct GearUpgradesBasePointsMultiplier {
    float multiplier = 0;
    std::vector<std::string> gearIDs;

    void Describe(Fields& fields);
};

/// The bonus an event gives for upgraded weapons and gear.
struct PointsBaseConfig {
    std::vector<WeaponUpgradesBasePointsMultiplier> weaponUpgradesBaseMultipliers;
    std::vector<GearUpgradesBasePointsMultiplier> gearUpgradesBaseMultipliers;

    bool HasWeaponUpgradeBonus() const { return !weaponUpgradesBaseMultipliers.empty(); }
    bool HasGearUpgradeBonus() const { return !gearUpgradesBaseMultipliers.empty(); }
    /// Of the first group that lists the weapon; 0 when none does.
    float GetEventWeaponUpgradeBonus(const std::string& equippedWeaponID) const;
    float GetEventWeaponTotalUpgradeBonus(const weapons::WeaponData& weapon) const;
    float GetPlayerEventWeaponUpgradeBonus() const;
    float GetUpgradeBonusDeltaForWeapon(const weapons::WeaponData& weapon) const;
    float GetEventWeaponBonusMultiplier(const std::string& equippedWeaponID, int upgradeCount) const {
        return GetEventWeaponUpgradeBonus(equippedWeaponID) * static_cast<float>(upgradeCount);
    }
    /// Over every group that lists the gear.
    float GetEventSingleGearUpgradeBonus(const gear::GearData& gear) const;
    float GetUpgradeBonusDeltaForGear(const gear::GearData& gear) const;
    /// Over the equipped gear.
    float GetEventGearUpgradeBonus() const;
    /// The bonus in percent, halves to even, the product in single precision.
    static int FormatBonusPoints(float bonusMultiplier);
    int GetFormattedEventWeaponUpgradeBonus(const std::string& equippedWeaponID) const {
        return FormatBonusPoints(GetEventWeaponUpgradeBonus(equippedWeaponID));
    }
    int GetFormattedEventGearUpgradeBonus() const { return FormatBonusPoints(GetEventGearUpgradeBonus()); }

    void Describe(Fields& fields);
};

struct LeaguesConfig {
    int pointsPerHeadshot = 0;
    int headshotKillBonus = 0;

    void Describe(Fields& fields);
};

struct HeadHuntersPointProcessor {
    std::vector<LeaguesConfig> leaguesConfig;
    std::vector<float> streakMultipliers;

    void Describe(Fields& fields);
};

/// The points rules of each mode.
struct PointProcessor {
    std::optional<HeadHuntersPointProcessor> HeadHunters;

    void Describe(Fields& fields);
};

/// Where an event gives points: modes, weapon categories and, maybe, weapons.
struct PointProcessorFilter {
    KARVEX_ENUM(LiveEventGameMode, Arena, Halloween, Xmas, SinglePlayer, ZivazAru);

    // The lists start absent, not empty as `PointProcessFilter()` would make them: with empty ones, a filter sent
    // without a list of modes or categories would allow nothing, so that an event whose filter names only its modes,
    // such as an arena event, could be played with no weapon at all. Absent, such a list restricts nothing; a list
    // sent empty still allows nothing.
    std::optional<std::vector<std::string>> gameModes;
    std::optional<std::vector<std::string>> weaponCategories;
    std::optional<std::vector<std::string>> allowedWeaponIDs;

    /// The names that read as modes, in order; absent with the list.
    std::optional<std::vector<LiveEventGameMode>> GetValidGameModes() const;
    std::optional<std::vector<weapons::Category>> GetValidWeaponCategories() const;
    bool HasWeaponIdRestriction() const { return allowedWeaponIDs.has_value(); }
    bool IsWeaponAllowed(const weapons::WeaponData& weapon) const;
    bool HasGameMode(LiveEventGameMode mode) const;
    bool HasWeaponCategory(weapons::Category category) const;
    /// The player's weapons that the filter allows; absent without a list of weapons. Kept once computed.
    const std::optional<std::vector<Ref<weapons::WeaponData>>>& ValidWeapons() const;

    void Describe(Fields& fields);

private:
    mutable std::optional<std::vector<Ref<weapons::WeaponData>>> _validWeapons;
};

KARVEX_ENUM(BoostedItemState, NotPurchased, NotEquipped, Equipped, EquippedAndMaxed);

/// One weapon or gear item of the boost popup, its bonus now and after one more upgrade, in percent.
template <class T>
struct BoostedItemOverview {
    float FromPercent = 0;
    float ToPercent = 0;
    float MaxPercent = 0;
    BoostedItemState ItemState = BoostedItemState::NotPurchased;
    bool IsMaxedOut = false;
    Ref<T> Item;
};

/// What an event's boost popup shows.
struct BoostOverview {
    float currentWeaponBonus = 0;
    std::vector<BoostedItemOverview<weapons::WeaponData>> weapons;
    float currentGearBonus = 0;
    std::vector<BoostedItemOverview<gear::GearData>> gears;
};

}  // namespace karvex::liveevents
