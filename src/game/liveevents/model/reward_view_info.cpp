#include "game/liveevents/model/reward_view_info.h"

#include <limits>

#include "framework/core/utils/big_numbers.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/liveevents/model/rewards.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents {

std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo> EventHubRewardsViewDataBuilder::BuildViewInfo(
    const Reward& reward, int limit) {
    const std::size_t most =
        limit < 0 ? static_cast<std::size_t>(std::numeric_limits<int>::max()) : static_cast<std::size_t>(limit);
    std::vector<RewardViewInfo> infos;
    const auto room = [&] { return infos.size() < most; };
    // Items are looked up one at a time, and only while there is room, so that a small slot looks up no more than
    // it shows. Without the game's managers no item is known.
    const bool managers = App::IsValid();
    if (reward.HasGearRewards() && room() && managers) {
        for (const std::string& id : reward.gears) {
            if (!room()) break;
            if (const Ref<gear::GearData> gear = App::GearManager().GetGearFromId(id)) {
                infos.push_back({id, gear->Title(), 1, RewardType::Gear});
            }
        }
    }
    if (reward.HasWeaponRewards() && room() && managers) {
        for (const std::string& id : reward.weapons) {
            if (!room()) break;
            const Ref<core::ItemData> item = App::User().Inventory().FindUniqueId(id);
            const auto* weapon = dynamic_cast<const weapons::WeaponData*>(item.Get());
            if (weapon) infos.push_back({weapon->UniqueId(), weapon->Title(), 1, RewardType::Weapon});
        }
    }
    if (reward.HasModsRewards() && room() && managers) {
        for (const RewardMod& mod : reward.mods) {
            if (!room()) break;
            if (const Ref<mods::ModData> data = App::ModManager().GetModFromId(mod.id)) {
                infos.push_back({mod.id, data->Title(), 1, RewardType::Mod});
            }
        }
    }
    if (reward.HasGemRewards() && room()) {
        infos.push_back({"", core::FormattedString(store::UiHardCurrencyMultiplier::GetDisplayValue(reward.gems)),
                         reward.gems, RewardType::Gem});
    }
    if (reward.HasTokenRewards() && room()) {
        infos.push_back({"", core::FormattedString(reward.tokens), reward.tokens, RewardType::Token});
    }
    if (reward.HasGoldRewards() && room()) {
        infos.push_back({"", core::FormattedString(reward.gold), reward.gold, RewardType::Gold});
    }
    if (reward.HasCurrencyRewards() && room()) {
        for (const auto& [id, amount] : reward.currencies) {
            if (!room()) break;
            if (amount > 0) infos.push_back({id, core::FormattedString(amount), amount, RewardType::GenericCurrency});
        }
    }
    if (reward.HasSpecialBullets() && room() && managers) {
        for (const RewardBullets& bullets : reward.specialBullets) {
            if (!room()) break;
            if (const Ref<mods::SpecialBulletData> bullet = App::SpecialBulletManager().GetBulletById(bullets.id)) {
                infos.push_back(
                    {bullet->UniqueId(), std::to_string(bullets.amount), bullets.amount, RewardType::SpecialBullets});
            }
        }
    }
    return infos;
}

}  // namespace karvex::liveevents
