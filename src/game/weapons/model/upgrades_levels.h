#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"
#include "framework/core/items/upgrades.h"
#include "framework/core/save/save_value.h"

namespace karvex::weapons {

/// The player's level in each part of one weapon, in the order of its parts: the order in which the parts were added,
/// which the saved form and the upgraded numbers follow.
class UpgradesLevels final : public core::IUpgrades {
public:
    using Levels = OrderedMap<std::string, int>;

    /// Adds a part at level 0; a name that is already there is ignored.
    void AddPart(const std::string& name, int maxLevel);
    /// Takes the other's levels without raising `Changed`. The weapon's map is never replaced, since its parts are
    /// subscribed to it: a trial on a clone is put back through this.
    void CopyLevelsFrom(const core::IUpgrades& other);

    Signal<const std::string&, int, int>& Changed() override { return _changed; }
    /// An unknown part is at level 0 of 0, and stays there.
    int GetLevel(const std::string& name) const override;
    void SetLevel(const std::string& name, int level) override;
    int GetMaxLevel(const std::string& name) const override;
    bool IsMaxedOut(const std::string& name) const override;
    bool IsAllMaxedOut() const override;
    bool CanUpgradeTo(const std::string& name, int level) const override;
    bool CanUpgrade(const std::string& name, int amount, int* exceeded = nullptr) const override;
    std::unique_ptr<core::IUpgrades> Clone() const override;
    void Clear() override;
    int Total() const override;
    int TotalMax() const;

    /// (part name, level) pairs, in the order of the parts.
    auto begin() const { return _upgradeLevels.begin(); }
    auto end() const { return _upgradeLevels.end(); }

    core::SaveValue Save() const;
    /// Raises nothing. Parts that the weapon no longer has are logged and dropped; a value that is not an object reads
    /// as an empty one, and changes nothing. The weapon is given by the name its warning shows.
    void Load(const core::SaveValue& value, std::string_view weaponName);

private:
    /// Both hold the same part names, in the same order.
    Levels _upgradeLevels;
    Levels _upgradeMaxLevels;
    Signal<const std::string&, int, int> _changed;
};

}  // namespace karvex::weapons
