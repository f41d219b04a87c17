#pragma once

#include "engine/content/asset.h"
#include "game/economy/reward_info.h"

namespace karvex::economy {

/// A reward as a data asset.
class RewardsData : public Asset {
public:
    using Info = RewardInfo;

    void Describe(Fields& fields) override { fields("_reward", _reward); }

    const RewardInfo& Reward() const { return _reward; }

private:
    RewardInfo _reward;
};

}  // namespace karvex::economy
