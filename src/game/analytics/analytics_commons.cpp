#include "game/analytics/analytics_commons.h"

#include <cmath>

#include "framework/analytics/catalog/games/karvex/common_types.pb.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {

// A sender may report while a restart has taken the application away; there is no player then, so nothing is equipped,
// no weapon is selected and the gear has no rating.
std::string AnalyticsCommons::EquippedGears() {
    if (!App::IsValid()) return {};
    std::string gears;
    for (const auto& [slot, gear] : App::GearManager().EquippedGear()) {
        // An empty slot holds nothing to list, as default gear does not count.
        if (!gear || gear->IsDefault()) continue;
        if (!gears.empty()) gears += ',';
        gears += gear->UniqueId();
    }
    return gears;
}

std::optional<catalog::games::karvex::WeaponUsed> AnalyticsCommons::GetWeapon(const weapons::WeaponData* weapon) {
    Ref<const weapons::WeaponData> selected;
    if (!weapon && App::IsValid()) {
        selected = App::User().SelectedWeapon();
        weapon = selected.Get();
    }
    if (!weapon) return std::nullopt;
    catalog::games::karvex::WeaponUsed used;
    used.set_id(weapon->UniqueId());
    used.set_name(weapon->Name());
    const float damage = weapon->UpgradedParams().Damage();
    // A damage that is not a finite number has no 64-bit integer to truncate to; the field is left unset.
    if (std::isfinite(damage)) used.set_damage(static_cast<std::int64_t>(std::trunc(damage)));
    used.set_tier(weapon->Tier());
    return used;
}

catalog::games::karvex::GearUsed AnalyticsCommons::GetGear() {
    catalog::games::karvex::GearUsed used;
    if (App::IsValid()) used.set_rating(App::GearManager().GearRating());
    return used;
}

}  // namespace karvex::analytics
