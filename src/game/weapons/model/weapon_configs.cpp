#include "game/weapons/model/weapon_configs.h"

#include "framework/core/app/runtime_info.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace karvex::weapons {
namespace {

constexpr std::string_view ExperimentWeapons[] = {"8c9d54be", "3c37c388", "3706d45f", "7c3052e7", "d1f1caf7",
                                                  "30bb7742", "0d3038b4", "66a9a445", "9e030dd4", "ddfcb2fa"};

struct TestGroup {
    std::string_view name;
    std::array<std::string_view, 4> visibleWeapons;

    std::string_view Tier2HardWeapon() const { return visibleWeapons[2]; }
};

constexpr TestGroup DefaultGroup{"", {"8c9d54be", "3706d45f", "d1f1caf7", "9e030dd4"}};
constexpr TestGroup TestGroups[] = {
    {"A", {"3c37c388", "3706d45f", "30bb7742", "9e030dd4"}},
    {"B", {"8c9d54be", "7c3052e7", "0d3038b4", "9e030dd4"}},
    {"C", {"8c9d54be", "3706d45f", "66a9a445", "ddfcb2fa"}},
};

const TestGroup& PlayersGroup() {
    const auto found = std::ranges::find(TestGroups, WeaponChangeConfig::Get().GroupTest(), &TestGroup::name);
    return found == std::end(TestGroups) ? DefaultGroup : *found;
}

}  // namespace

void WeaponAvailabilityConfig::Describe(Fields& fields) {
    fields("AvailableKeys", AvailableKeys);
}

void WeaponHardCurrencyOverrideConfig::Describe(Fields& fields) {
    fields("AvailableKeys", AvailableKeys);
}

void WeaponChangeConfig::Describe(Fields& fields) {
    fields("groupTest", groupTest);
    fields("Enabled", Enabled);
}

std::vector<std::string> WeaponChange::GetHiddenWeapons() {
    std::vector<std::string> hidden;
    for (const std::string_view id : ExperimentWeapons) {
        if (IsHidden(id)) hidden.emplace_back(id);
    }
    return hidden;
}

bool WeaponChange::IsHidden(std::string_view weaponId) {
    return std::ranges::count(ExperimentWeapons, weaponId) != 0 &&
           std::ranges::count(PlayersGroup().visibleWeapons, weaponId) == 0;
}

std::string WeaponChange::GetProperTier2HardWeapon(const std::string& candidateWeaponId) {
    if (candidateWeaponId != DefaultGroup.Tier2HardWeapon()) return candidateWeaponId;
    return std::string(PlayersGroup().Tier2HardWeapon());
}

void FullyUpgradedWeaponsConfig::Describe(Fields& fields) {
    fields("weapons", Weapons);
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
