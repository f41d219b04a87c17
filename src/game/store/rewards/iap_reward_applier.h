#pragma once

#include "game/store/rewards/iap_reward.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex::store {

/// Grants the whole reward of a real-money product.
class IapRewardApplier {
public:
    /// The server states a product's gold as it is at the start of the campaign.
    static IapReward WithMultipliedGold(IapReward reward);

    void ApplyReward(const IapReward& iapReward);

private:
    ProfileRewardApplier _applier;
};

}  // namespace karvex::store
