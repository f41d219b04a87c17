/*
 * Decides which weapons the cosmetics experiment hides from the player, and binds the weapons'
 * remote records to their keys. A table gives each group the four weapons it shows; a weapon is
 * hidden if it takes part in the experiment and is not among those four. The player's group is
 * read from the configuration at each question, so the answers follow a change of the record.
 */
#include "game/weapons/model/weapon_configs.h"

#include "framework/core/app/runtime_info.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace karvex::weapons {
namespace {

using WeaponChangeConfig = WeaponNewCosmetics::WeaponChangeConfig;
using WeaponChange = WeaponNewCosmetics::WeaponChange;

// The position in `visibleWeapons` matters: the third entry is the one that
// `GetProperTier2HardWeapon` exchanges between groups.
struct TestGroup {
    std::string_view name;
    std::array<std::string_view, 4> visibleWeapons;

    std::string_view Tier2HardWeapon() const { return visibleWeapons[2]; }
};

constexpr TestGroup DefaultGroup{"", {"8c9d54be", "3706d45f", "d1f1caf7", "9e030dd4"}};
// The order is fixed by `GetWeaponsHiddenGroupA`, `B` and `C`, which index this table with 0, 1
// and 2.
constexpr TestGroup TestGroups[] = {
    {WeaponChangeConfig::GroupTestA, {"3c37c388", "3706d45f", "30bb7742", "9e030dd4"}},
    {WeaponChangeConfig::GroupTestB, {"8c9d54be", "7c3052e7", "0d3038b4", "9e030dd4"}},
    {WeaponChangeConfig::GroupTestC, {"8c9d54be", "3706d45f", "66a9a445", "ddfcb2fa"}},
};

// A group name that the table lacks falls back to the default group, as `GetHiddenWeapons` does.
const TestGroup& PlayersGroup() {
    const auto found = std::ranges::find(TestGroups, WeaponChangeConfig::Get().GroupTest(), &TestGroup::name);
    return found == std::end(TestGroups) ? DefaultGroup : *found;
}

// Both tests are needed: without the first, every weapon outside the experiment would count as
// hidden.
bool IsHiddenBy(const TestGroup& group, std::string_view weaponId) {
    return std::ranges::count(WeaponChange::allHiddenWeapons, weaponId) != 0 &&
           std::ranges::count(group.visibleWeapons, weaponId) == 0;
}

// Keeps the order of `allHiddenWeapons`. Group A shows four of the ten, so it yields the other
// six: 8c9d54be, 7c3052e7, d1f1caf7, 0d3038b4, 66a9a445 and ddfcb2fa.
std::vector<std::string> HiddenBy(const TestGroup& group) {
    std::vector<std::string> hidden;
    for (const std::string& id : WeaponChange::allHiddenWeapons) {
        if (IsHiddenBy(group, id)) hidden.push_back(id);
    }
    return hidden;
}

}  // namespace

void WeaponAvailabilityConfig::Describe(Fields& fields) {
    fields("AvailableKeys", AvailableKeys);
}

void WeaponHardCurrencyOverrideConfig::Describe(Fields& fields) {
    fields("AvailableKeys", AvailableKeys);
}

void WeaponNewCosmetics::WeaponChangeConfig::Describe(Fields& fields) {
    fields("groupTest", groupTest);
    fields("Enabled", Enabled);
}

// Has to contain every weapon named in the groups' tables: one missing here would be shown to all
// groups.
const std::vector<std::string> WeaponNewCosmetics::WeaponChange::allHiddenWeapons{
    "8c9d54be", "3c37c388", "3706d45f", "7c3052e7", "d1f1caf7",
    "30bb7742", "0d3038b4", "66a9a445", "9e030dd4", "ddfcb2fa"};

// The branches must name the same groups as `TestGroups`, or this list and `IsHidden` would
// disagree about a player.
std::vector<std::string> WeaponNewCosmetics::WeaponChange::GetHiddenWeapons() {
    const std::string group = WeaponChangeConfig::Get().GroupTest();
    if (group == WeaponChangeConfig::GroupTestA) return GetWeaponsHiddenGroupA();
    if (group == WeaponChangeConfig::GroupTestB) return GetWeaponsHiddenGroupB();
    if (group == WeaponChangeConfig::GroupTestC) return GetWeaponsHiddenGroupC();
    return GetWeaponsHiddenDefault();
}

bool WeaponNewCosmetics::WeaponChange::IsHidden(std::string_view weaponId) {
    return IsHiddenBy(PlayersGroup(), weaponId);
}

std::vector<std::string> WeaponNewCosmetics::WeaponChange::GetWeaponsHiddenGroupA() {
    return HiddenBy(TestGroups[0]);
}

std::vector<std::string> WeaponNewCosmetics::WeaponChange::GetWeaponsHiddenGroupB() {
    return HiddenBy(TestGroups[1]);
}

std::vector<std::string> WeaponNewCosmetics::WeaponChange::GetWeaponsHiddenGroupC() {
    return HiddenBy(TestGroups[2]);
}

std::vector<std::string> WeaponNewCosmetics::WeaponChange::GetWeaponsHiddenDefault() {
    return HiddenBy(DefaultGroup);
}

// Exchanges just the default group's third weapon: d1f1caf7 becomes 30bb7742 in group A, 0d3038b4
// in B and 66a9a445 in C, and stays itself in the default group. Any other candidate is returned
// unchanged.
std::string WeaponNewCosmetics::WeaponChange::GetProperTier2HardWeapon(const std::string& candidateWeaponId) {
    if (candidateWeaponId != DefaultGroup.Tier2HardWeapon()) return candidateWeaponId;
    return std::string(PlayersGroup().Tier2HardWeapon());
}

void FullyUpgradedWeaponsConfigPayload::Describe(Fields& fields) {
    fields("weapons", weapons);
}

FullyUpgradedWeaponsConfig FullyUpgradedWeaponsConfigPayload::Convert() const {
    FullyUpgradedWeaponsConfig config;
    config.Weapons = weapons.value_or(std::vector<std::string>());
    return config;
}

bool FullyUpgradedWeaponsConfig::QualifiesToUpgrade(const std::string& weaponUniqueId) const {
    return std::ranges::find(Weapons, weaponUniqueId) != Weapons.end();
}

void MaterialsConfig::Describe(Fields& fields) {
    fields("is_enabled", Enabled);
}

void MaterialsConfig::ToggleConfig() {
    if (!core::RuntimeInfo::IsRetail()) Enabled = !Enabled;
}

void ArsenalScreenConfig::Describe(Fields& fields) {
    fields("showAbsoluteMaxStats", showAbsoluteMaxStats);
    fields("showFireRate", showFireRate);
}

}  // namespace karvex::weapons
