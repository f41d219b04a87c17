#pragma once

#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/save/saveable.h"
#include "game/achievements/core/achievement_types.h"

namespace karvex::achievements {

class IPendingAchievementRewards;

/// The collectable steps not yet announced to the player, and those announced once, which never come again.
/// The announced ones are saved under "RewardsPendingDisplay"; the queue is rebuilt at each start.
class AvailableRewardsPendingDisplay final : public Tracked, public core::ISaveable {
public:
    void ListenToProvider(IPendingAchievementRewards& rewardsProvider);
    void AddToQueue(StepIdentifier stepId);
    void AddToQueue(const std::vector<StepIdentifier>& stepIds);
    void TryRemoveFromQueue(StepIdentifier stepId);
    /// Asked only while HasUnseenRewards.
    StepIdentifier Current() const { return _rewardsPendingDisplay.front(); }
    void MarkAsSeen(StepIdentifier stepId);
    bool HasUnseenRewards() const { return !_rewardsPendingDisplay.empty(); }

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    bool WasDisplayed(StepIdentifier stepId) const;

    std::vector<StepIdentifier> _rewardsPendingDisplay;
    /// The announced set, as a list in the order the steps were announced, so that a save lists them in that order;
    /// WasDisplayed keeps each step in it once.
    std::vector<StepIdentifier> _rewardsDisplayed;

public:
    Signal<> NewRewardAvailable;
};

}  // namespace karvex::achievements
