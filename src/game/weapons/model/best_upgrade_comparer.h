#pragma once

#include <optional>

#include "game/weapons/model/params.h"

namespace karvex::weapons {

class UpgradablePart;

/// Orders a weapon's parts by how much their next level is worth: towards the target numbers when there are some,
/// else the least upgraded first.
class BestUpgradeComparer {
public:
    /// The weapon's numbers now are taken once, here, as it fights with them in the current mode; the next levels are
    /// the plain level arithmetic, which knows nothing of mods or materials.
    BestUpgradeComparer(const WeaponData& weapon, const Params* forParams);

    /// Negative when `x` should come first.
    int Compare(const UpgradablePart& x, const UpgradablePart& y) const;
    bool operator()(const UpgradablePart& x, const UpgradablePart& y) const { return Compare(x, y) < 0; }

private:
    /// How many of the compared parameters a part's next level serves.
    struct Gain {
        int enough = 0;
        int towards = 0;
        int upgraded = 0;
    };

    Gain GainOf(const UpgradablePart& part) const;

    const WeaponData& _owner;
    Params _currentParams;
    /// The numbers the next level should help to reach; none orders by level and change alone.
    std::optional<Params> _forParams;
};

}  // namespace karvex::weapons
