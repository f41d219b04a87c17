#pragma once

#include <functional>

#include "base/ref.h"
#include "base/signal.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex::economy {

class CollectRewardsPopupPlayer;
struct ClaimableReceipt;

/// Grants a receipt that the server has already granted, and presents it one reward at a time in the collect-rewards
/// popup. An item already owned is replaced by its compensation; loot boxes go to the loot box service to be opened
/// after the rest.
///     ApplyAndDeliverClaimableReceipt deliver(CollectRewardsPopupPlayer::Of(popups), applier);
///     deliver.ApplyAndPresentReward(receipt);
class ApplyAndDeliverClaimableReceipt : public Tracked {
public:
    ApplyAndDeliverClaimableReceipt(CollectRewardsPopupPlayer& collectRewardsPopupPlayer,
                                    const store::ProfileRewardApplier& profileRewardApplier);
    ~ApplyAndDeliverClaimableReceipt() override;

    /// Raised each time the popup player has shown all it had queued, whoever queued it.
    std::function<void()> OnDonePlayingRewards;

    void ApplyAndPresentReward(const ClaimableReceipt& receipt);
    /// Grants the receipt now, and answers what shows it in the popup later.
    std::function<void()> Apply(const ClaimableReceipt& receipt);
    void Dispose();

private:
    void PlayingRewardsIsDone();

    Ref<CollectRewardsPopupPlayer> _collectRewardsPopupPlayer;
    store::ProfileRewardApplier _profileRewardApplier;
};

}  // namespace karvex::economy
