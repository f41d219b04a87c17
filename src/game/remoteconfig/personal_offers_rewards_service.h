#pragma once

#include <optional>

#include "base/signal.h"
#include "framework/core/services/service_list.h"
#include "game/store/rewards/iap_reward.h"

namespace karvex::liveops {

/// Holds the reward of the last completed store purchase, for a live-ops popup to show once its offer is bought. It has
/// nothing to do at the server's connection or at scene changes, so it follows neither.
class PersonalOffersRewardsService : public core::IService {
public:
    Signal<const store::IapReward&> eventAction;

    /// Replaces any reward that is still pending.
    void SetRewwards(const store::IapReward& reward) { _iapRewards = reward; }
    /// Raises `eventAction` with the pending reward, once.
    void ShowRewards();
    /// Only the tests read it, to see that a shown reward is gone.
    bool HasPendingReward() const { return _iapRewards.has_value(); }

private:
    std::optional<store::IapReward> _iapRewards;
};

}  // namespace karvex::liveops
