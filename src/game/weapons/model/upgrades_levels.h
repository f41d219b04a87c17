#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/items/upgrades.h"
#include "framework/core/save/save_value.h"

namespace karvex::weapons {

/// The player's level in each part of one weapon, in the order of its parts. One list of entries holds both the level
/// and the highest level of each part: it keeps the order in which the parts were added, which the saved form and the
/// upgraded numbers follow, and two maps could never disagree about which parts there are.
class UpgradesLevels final : public core::IUpgrades {
public:
    struct Entry {
        std::string name;
        int level = 0;
        int maxLevel = 0;
    };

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

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    core::SaveValue Save() const;
    /// Raises nothing. Parts that the weapon no longer has are logged and dropped; a value that is not an object reads
    /// as an empty one, and changes nothing. The weapon is given by the name its warning shows.
    void Load(const core::SaveValue& value, std::string_view weaponName);

private:
    Entry* Find(const std::string& name);
    const Entry* Find(const std::string& name) const;

    /// The current and the highest level of each part side by side, in the order the parts were added, rather than
    /// two maps by part name that must hold the same names.
    std::vector<Entry> _entries;
    Signal<const std::string&, int, int> _changed;
};

}  // namespace karvex::weapons
