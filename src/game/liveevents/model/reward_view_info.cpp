#include "game/liveevents/model/reward_view_info.h"

#include "game/liveevents/model/rewards.h"

namespace karvex::liveevents {

std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo> EventHubRewardsViewDataBuilder::BuildViewInfo(
    const Reward& reward, int limit) {
    std::vector<RewardViewInfo> infos;
    const auto full = [&] { return limit >= 0 && static_cast<int>(infos.size()) >= limit; };
    const auto add = [&](RewardViewInfo info) {
        if (!full()) infos.push_back(std::move(info));
    };
    for (const std::string& gear : reward.gears) add({gear, gear, 1, RewardType::Gear});
    for (const std::string& weapon : reward.weapons) add({weapon, weapon, 1, RewardType::Weapon});
    for (const RewardMod& mod : reward.mods) add({mod.id, mod.id, mod.level, RewardType::Mod});
    for (const std::string& boost : reward.temporaryBoosts) add({boost, boost, 1, RewardType::TemporaryBoost});
    for (const RewardBullets& bullets : reward.specialBullets) {
        add({bullets.id, std::to_string(bullets.amount), bullets.amount, RewardType::SpecialBullets});
    }
    if (reward.gems > 0) add({"gems", std::to_string(reward.gems), reward.gems, RewardType::Gem});
    if (reward.gold > 0) add({"gold", std::to_string(reward.gold), reward.gold, RewardType::Gold});
    if (reward.tokens > 0) add({"tokens", std::to_string(reward.tokens), reward.tokens, RewardType::Token});
    for (const auto& [id, amount] : reward.currencies) {
        if (amount > 0) add({id, std::to_string(amount), amount, RewardType::GenericCurrency});
    }
    return infos;
}

}  // namespace karvex::liveevents
