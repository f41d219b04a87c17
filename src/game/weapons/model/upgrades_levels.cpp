#include "game/weapons/model/upgrades_levels.h"

#include <algorithm>

#include "base/log.h"

namespace karvex::weapons {

void UpgradesLevels::AddPart(const std::string& name, int maxLevel) {
    if (!Find(name)) _entries.push_back({name, 0, maxLevel});
}

void UpgradesLevels::CopyLevelsFrom(const core::IUpgrades& other) {
    for (Entry& entry : _entries) entry.level = std::clamp(other.GetLevel(entry.name), 0, entry.maxLevel);
}

UpgradesLevels::Entry* UpgradesLevels::Find(const std::string& name) {
    const auto found = std::ranges::find(_entries, name, &Entry::name);
    return found == _entries.end() ? nullptr : &*found;
}

const UpgradesLevels::Entry* UpgradesLevels::Find(const std::string& name) const {
    return const_cast<UpgradesLevels*>(this)->Find(name);
}

int UpgradesLevels::GetLevel(const std::string& name) const {
    const Entry* entry = Find(name);
    return entry ? entry->level : 0;
}

void UpgradesLevels::SetLevel(const std::string& name, int level) {
    Entry* entry = Find(name);
    if (!entry) return;
    const int newLevel = std::clamp(level, 0, entry->maxLevel);
    const int oldLevel = std::exchange(entry->level, newLevel);
    if (oldLevel != newLevel) _changed(name, oldLevel, newLevel);
}

int UpgradesLevels::GetMaxLevel(const std::string& name) const {
    const Entry* entry = Find(name);
    return entry ? entry->maxLevel : 0;
}

bool UpgradesLevels::IsMaxedOut(const std::string& name) const {
    return GetLevel(name) >= GetMaxLevel(name);
}

bool UpgradesLevels::IsAllMaxedOut() const {
    return Total() == TotalMax();
}

bool UpgradesLevels::CanUpgradeTo(const std::string& name, int level) const {
    return GetMaxLevel(name) >= level;
}

bool UpgradesLevels::CanUpgrade(const std::string& name, int amount, int* exceeded) const {
    const int room = GetMaxLevel(name) - GetLevel(name);
    if (exceeded) *exceeded = amount > room ? amount - room : 0;
    return amount <= room;
}

std::unique_ptr<core::IUpgrades> UpgradesLevels::Clone() const {
    auto copy = std::make_unique<UpgradesLevels>();
    copy->_entries = _entries;
    return copy;
}

void UpgradesLevels::Clear() {
    for (Entry& entry : _entries) entry.level = 0;
}

int UpgradesLevels::Total() const {
    int total = 0;
    for (const Entry& entry : _entries) total += entry.level;
    return total;
}

int UpgradesLevels::TotalMax() const {
    int total = 0;
    for (const Entry& entry : _entries) total += entry.maxLevel;
    return total;
}

core::SaveValue UpgradesLevels::Save() const {
    core::SaveObject save;
    for (const Entry& entry : _entries) save.Set(entry.name, entry.level);
    return save;
}

void UpgradesLevels::Load(const core::SaveValue& value, std::string_view weaponName) {
    for (const auto& [name, level] : value.AsObject()) {
        if (Entry* entry = Find(name)) {
            entry->level = std::clamp(level.AsInt(), 0, entry->maxLevel);
        } else {
            Log::Warning("Unknown upgrade weapon: {0}, upgrade name: {1} value: {2}", weaponName, name, level.AsInt());
        }
    }
}

}  // namespace karvex::weapons
