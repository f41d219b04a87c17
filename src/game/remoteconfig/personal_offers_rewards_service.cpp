#include "game/remoteconfig/personal_offers_rewards_service.h"

namespace karvex::liveops {

void PersonalOffersRewardsService::ShowRewards() {
    if (!_iapRewards) return;
    const store::IapReward reward = std::move(*_iapRewards);
    _iapRewards.reset();
    eventAction(reward);
}

}  // namespace karvex::liveops
