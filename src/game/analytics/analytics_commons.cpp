#include "game/analytics/analytics_commons.h"

#include "framework/analytics/catalog/games/karvex/common_types.pb.h"

namespace karvex::analytics {

std::string AnalyticsCommons::EquippedGears() {
    // TODO(analytics): list the equipped gear.
    return {};
}

std::optional<catalog::games::karvex::WeaponUsed> AnalyticsCommons::GetWeapon(const weapons::WeaponData* weapon) {
    // TODO(analytics): fill in the id, name, damage and tier.
    return std::nullopt;
}

catalog::games::karvex::GearUsed AnalyticsCommons::GetGear() {
    // TODO(analytics): fill in the gear rating.
    return {};
}

}  // namespace karvex::analytics
