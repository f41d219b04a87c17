#pragma once

#include <optional>
#include <string>

#include "game/analytics/reported_types.h"

namespace catalog::games::karvex {
class GearUsed;
class WeaponUsed;
}  // namespace catalog::games::karvex

namespace karvex::analytics {

/// Descriptions of the player's loadout that several senders share.
class AnalyticsCommons {
public:
    /// The ids of the equipped gear that is not default gear, joined by ",".
    static std::string EquippedGears();
    /// Describes the weapon, or else the selected one; empty when there is neither.
    static std::optional<catalog::games::karvex::WeaponUsed> GetWeapon(const weapons::WeaponData* weapon = nullptr);
    static catalog::games::karvex::GearUsed GetGear();
};

}  // namespace karvex::analytics
