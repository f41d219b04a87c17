#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/store/rewards/iap_reward.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex::store {

/// The purchase flow's side of a real-money transaction: what the game server credited for it, as it states it (a
/// product's gold as at the start of the campaign).
class IIapPurchaseHandler {
public:
    using RewardCallback = std::function<void(const IapReward&)>;
    using FailureCallback = std::function<void()>;

    virtual ~IIapPurchaseHandler() = default;

    /// Each answers once, through one of its callbacks.
    virtual void GetTransactionReward(const std::string& transactionId, const RewardCallback& success,
                                      const FailureCallback& failure) = 0;
    virtual void GetSubscriptionReward(const std::string& transactionId, const RewardCallback& success,
                                       const FailureCallback& failure) = 0;
};

/// Grants the whole reward of a real-money product.
class IapRewardApplier {
public:
    using RewardCallback = IIapPurchaseHandler::RewardCallback;
    using FailureCallback = IIapPurchaseHandler::FailureCallback;

    /// Over a new ProfileRewardApplier, without a purchase handler: it can only apply rewards given to it.
    IapRewardApplier();
    IapRewardApplier(std::unique_ptr<IProfileRewardApplier> applier, IIapPurchaseHandler* iapPurchaseHandler);

    /// The server states a product's gold as it is at the start of the campaign.
    static IapReward WithMultipliedGold(IapReward reward);

    void ApplyReward(const IapReward& iapReward);
    /// Asks the purchase handler for the transaction's reward, multiplies its gold, grants it and hands it to
    /// `success`; a product's reward is then also kept for a live-ops popup whose offer it was.
    void ApplyTransactionRewards(const std::string& transactionId, const RewardCallback& success,
                                 const FailureCallback& failure);
    /// The same for a subscription, whose reward no live-ops popup shows.
    void ApplySubscriptionReward(const std::string& transactionId, const RewardCallback& success,
                                 const FailureCallback& failure);

private:
    void ApplyAnswer(const IapReward& credited, bool isProduct, const RewardCallback& success);

    std::unique_ptr<IProfileRewardApplier> _applier;
    IIapPurchaseHandler* _iapPurchaseHandler = nullptr;
};

}  // namespace karvex::store
