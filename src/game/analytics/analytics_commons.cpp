#include "game/analytics/analytics_commons.h"

#include <cmath>

#include "framework/analytics/catalog/games/karvex/common_types.pb.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {

std::string AnalyticsCommons::EquippedGears() {
    // TODO(analytics): list the equipped gear.
    return {};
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
    if (std::isfinite(damage)) used.set_damage(static_cast<std::int64_t>(std::trunc(damage)));
    used.set_tier(weapon->Tier());
    return used;
}

catalog::games::karvex::GearUsed AnalyticsCommons::GetGear() {
    // TODO(analytics): fill in the gear rating.
    return {};
}

}  // namespace karvex::analytics
