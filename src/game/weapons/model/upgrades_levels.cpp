/*
 * Keeps a level and a cap for each part of a weapon, and clamps a level to 0 and its cap whenever
 * one is set, copied or loaded. Parts have to be added first, since the other methods change only
 * names already in the map. `SetLevel` alone raises the signal; copying, clearing and loading are
 * silent.
 */
#include "game/weapons/model/upgrades_levels.h"

#include <algorithm>

#include "base/log.h"

namespace karvex::weapons {

void UpgradesLevels::AddPart(const std::string& name, int maxLevel) {
    // Leaving before either insert keeps the level already reached, and the first cap stands even
    // when the second call brings another.
    if (_upgradeLevels.contains(name)) return;
    _upgradeLevels.insert_or_assign(name, 0);
    _upgradeMaxLevels.insert_or_assign(name, maxLevel);
}

void UpgradesLevels::CopyLevelsFrom(const core::IUpgrades& other) {
    for (auto& [name, level] : _upgradeLevels) level = std::clamp(other.GetLevel(name), 0, GetMaxLevel(name));
}

int UpgradesLevels::GetLevel(const std::string& name) const {
    return _upgradeLevels.ValueOr(name, 0);
}

void UpgradesLevels::SetLevel(const std::string& name, int level) {
    int* current = _upgradeLevels.Find(name);
    if (!current) return;
    const int newLevel = std::clamp(level, 0, GetMaxLevel(name));
    const int oldLevel = std::exchange(*current, newLevel);
    // The new level is stored before the signal, so a listener that asks `GetLevel` gets it.
    // Setting 7 on a part at 5 of 5 clamps to 5 and raises nothing.
    if (oldLevel != newLevel) _changed(name, oldLevel, newLevel);
}

int UpgradesLevels::GetMaxLevel(const std::string& name) const {
    return _upgradeMaxLevels.ValueOr(name, 0);
}

bool UpgradesLevels::IsMaxedOut(const std::string& name) const {
    // An unknown part counts as maxed out, being at 0 of 0.
    return GetLevel(name) >= GetMaxLevel(name);
}

bool UpgradesLevels::IsAllMaxedOut() const {
    return std::ranges::all_of(_upgradeLevels, [this](const auto& entry) { return IsMaxedOut(entry.first); });
}

bool UpgradesLevels::CanUpgradeTo(const std::string& name, int level) const {
    // Only the cap is compared, so a level already passed is accepted too.
    return GetMaxLevel(name) >= level;
}

bool UpgradesLevels::CanUpgrade(const std::string& name, int amount, int* exceeded) const {
    // At level 3 of 5 the room is 2: an amount of 4 is refused with 2 exceeded, an amount of 2
    // passes with 0.
    const int room = GetMaxLevel(name) - GetLevel(name);
    if (exceeded) *exceeded = amount > room ? amount - room : 0;
    return amount <= room;
}

std::unique_ptr<core::IUpgrades> UpgradesLevels::Clone() const {
    // The signal's listeners are not carried over, so changes to the copy do not reach them.
    auto copy = std::make_unique<UpgradesLevels>();
    copy->_upgradeLevels = _upgradeLevels;
    copy->_upgradeMaxLevels = _upgradeMaxLevels;
    return copy;
}

void UpgradesLevels::Clear() {
    for (auto& [name, level] : _upgradeLevels) level = 0;
}

int UpgradesLevels::Total() const {
    int total = 0;
    for (const auto& [name, level] : _upgradeLevels) total += level;
    return total;
}

int UpgradesLevels::TotalMax() const {
    int total = 0;
    for (const auto& [name, maxLevel] : _upgradeMaxLevels) total += maxLevel;
    return total;
}

core::SaveValue UpgradesLevels::Save() const {
    core::SaveObject save;
    for (const auto& [name, level] : _upgradeLevels) save.Set(name, level);
    return save;
}

void UpgradesLevels::Load(const core::SaveValue& value, std::string_view weaponName) {
    // The loop follows the saved names, so a part that the save leaves out keeps its present
    // level.
    for (const auto& [name, level] : value.AsObject()) {
        if (int* current = _upgradeLevels.Find(name)) {
            *current = std::clamp(level.AsInt(), 0, GetMaxLevel(name));
        } else {
            Log::Warning("Unknown upgrade weapon: {0}, upgrade name: {1} value: {2}", weaponName, name, level.AsInt());
        }
    }
}

}  // namespace karvex::weapons
