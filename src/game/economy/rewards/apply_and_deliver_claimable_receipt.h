#pragma once

#include <functional>
#include <string>
#include <vector>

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

    /// Grants and presents all but the receipt's mods, which are left to the caller (`GiveMods`).
    void ApplyAndPresentReward(const ClaimableReceipt& receipt);
    /// Grants the receipt now, mods aside, and answers what shows it in the popup later: for the callers whose own
    /// screen must close first (the cross-promotion reward, the squad war's result), while the grant must not wait.
    std::function<void()> Apply(const ClaimableReceipt& receipt);
    /// Adds the receipt's mods that the game knows to the player's, as a mod box's join them, at a level clamped to the
    /// mod's own; answers the ids of those added. Neither applier grants mods, yet the milestones of live events and
    /// the squad wars' results carry them, and their callers grant them through this.
    static std::vector<std::string> GiveMods(const ClaimableReceipt& receipt);
    void Dispose();

private:
    void PlayingRewardsIsDone();

    Ref<CollectRewardsPopupPlayer> _collectRewardsPopupPlayer;
    store::ProfileRewardApplier _profileRewardApplier;
};

}  // namespace karvex::economy
