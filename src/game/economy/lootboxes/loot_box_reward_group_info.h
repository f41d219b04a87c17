#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/economy/lootboxes/loot_box_records.h"

namespace karvex::economy {

/// The texts of the tiers of one reward group of a box.
class LootBoxRewardGroupInfoData {
public:
    LootBoxRewardGroupInfoData(RewardGroupInfo rewardGroupInfo, std::vector<RewardTable> rewardTableInstances)
        : _rewardGroupInfo(std::move(rewardGroupInfo)), _rewardTableInstances(std::move(rewardTableInstances)) {}

    /// "1 Weapon", "2 Weapons"; or "200 - 500 Coins", the amounts as the player sees them.
    std::vector<std::string> GetMinMaxFormatted() const;
    std::vector<float> GetPercentages() const;
    float GetMultiplier() const;

private:
    RewardGroupInfo _rewardGroupInfo;
    std::vector<RewardTable> _rewardTableInstances;
};

}  // namespace karvex::economy
