#include "game/remoteconfig/personal_offers_rewards_service.h"

namespace karvex::liveops {

void PersonalOffersRewardsService::ShowRewards() {
    if (!_iapRewards) return;
    // Cleared before the event rather than after, so that a reward that a handler's own purchase sets is kept for
    // the next showing instead of being dropped.
    const store::IapReward reward = std::move(*_iapRewards);
    _iapRewards.reset();
    eventAction(reward);
}

}  // namespace karvex::liveops
