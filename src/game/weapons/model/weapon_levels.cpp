/*
 * Relates a weapon to campaign levels: whether its tier bars it from the selected one, and which
 * special level it can still serve in when maxed.
 */
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

bool WeaponData::BlockedUseByTier() const {
    const Ref<campaign::LevelData> level = App::SelectedLevel();
    return level && level->Region() && level->IsProgressLevel() && App::BlockUseWeaponTiers() && !IsTierUsable();
}

Ref<campaign::LevelData> WeaponData::LastUsableSpecOps() const {
    const std::vector<Ref<campaign::LevelData>> specOps = App::User().Regions().AllSpecialLevels();
    const Params maxed = MaxedParams();
    // The first level stands in when the maxed weapon is enough for none; null means there are no
    // special levels.
    Ref<campaign::LevelData> last = specOps.empty() ? nullptr : specOps.front();
    for (const Ref<campaign::LevelData>& level : specOps) {
        // No early exit: a later level may pass after an earlier one fails.
        if (level->IsWeaponEnough(maxed)) last = level;
    }
    return last;
}

}  // namespace karvex::weapons
