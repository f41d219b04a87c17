#pragma once

#include <optional>

#include "base/signal.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/service_listeners.h"
#include "game/store/rewards/iap_reward.h"

namespace karvex::liveops {

/// Holds the reward of the last completed store purchase, for a live-ops popup to show once its offer is bought. It
/// hears the server's connection and the scene changes like the other services, and does nothing at any of them.
class PersonalOffersRewardsService : public core::IService,
                                     public app::IServiceMetagameListener,
                                     public app::IServiceSceneChangeListener {
public:
    void OnMetagameConnectOnce() override {}

    Signal<const store::IapReward&> eventAction;

    /// Replaces any reward that is still pending.
    void SetRewwards(const store::IapReward& reward) { _iapRewards = reward; }
    /// Raises `eventAction` with the pending reward, once.
    void ShowRewards();

private:
    std::optional<store::IapReward> _iapRewards;
};

}  // namespace karvex::liveops
