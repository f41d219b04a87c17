#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "game/achievements/core/achievement_types.h"

namespace karvex::achievements {

class IAchievementProgressCacheReader;
class IAchievementsFeatureFlag;

/// The steps whose reward waits to be collected.
class IPendingAchievementRewards {
public:
    virtual ~IPendingAchievementRewards() = default;

    virtual Signal<StepIdentifier>& RewardsCollected() = 0;
    virtual Signal<StepIdentifier>& NewRewardsAvailable() = 0;
    virtual bool HasPendingRewards() const = 0;
    virtual std::vector<StepIdentifier> AllStepsPending() const = 0;
    virtual bool HasPendingRewardsFor(AchievementType type) const = 0;
    /// By step number.
    virtual std::vector<StepIdentifier> AllPendingStepsForTypeOrdered(AchievementType type) const = 0;
};

/// Follows the completed steps of the progress cache.
class PendingAchievementRewards final : public Tracked, public IPendingAchievementRewards {
public:
    PendingAchievementRewards(std::vector<StepIdentifier> stepsWithPendingRewards,
                              IAchievementProgressCacheReader& cacheReader);
    ~PendingAchievementRewards() override;

    Signal<StepIdentifier>& RewardsCollected() override { return _rewardsCollected; }
    Signal<StepIdentifier>& NewRewardsAvailable() override { return _newRewardsAvailable; }
    bool HasPendingRewards() const override { return !_stepsWithPendingRewards.empty(); }
    /// A copy rather than the set itself: a reader that walks it while a collect drops a step keeps a whole walk.
    std::vector<StepIdentifier> AllStepsPending() const override {
        return {_stepsWithPendingRewards.begin(), _stepsWithPendingRewards.end()};
    }
    bool HasPendingRewardsFor(AchievementType type) const override;
    std::vector<StepIdentifier> AllPendingStepsForTypeOrdered(AchievementType type) const override;

private:
    void OnStatusUpdate(StepIdentifier stepId);
    /// Each raises its event only when the set changes.
    void AddToPendingRewards(StepIdentifier stepId);
    void RemoveFromPendingRewards(StepIdentifier stepId);

    Signal<StepIdentifier> _rewardsCollected;
    Signal<StepIdentifier> _newRewardsAvailable;
    IAchievementProgressCacheReader& _cacheReader;
    std::unordered_set<StepIdentifier> _stepsWithPendingRewards;
};

/// Everything empty: the feature is off.
class NullPendingAchievementRewards final : public IPendingAchievementRewards {
public:
    Signal<StepIdentifier>& RewardsCollected() override { return _never; }
    Signal<StepIdentifier>& NewRewardsAvailable() override { return _never; }
    bool HasPendingRewards() const override { return false; }
    std::vector<StepIdentifier> AllStepsPending() const override { return {}; }
    bool HasPendingRewardsFor(AchievementType) const override { return false; }
    std::vector<StepIdentifier> AllPendingStepsForTypeOrdered(AchievementType) const override { return {}; }

private:
    /// The interface hands out its events as signal objects that the caller subscribes to itself, so even the empty
    /// set must hold one to hand out; it is never raised, so a handler added to it is never called.
    Signal<StepIdentifier> _never;
};

/// The real set while the feature flag is enabled, the empty one otherwise.
class PendingAchievementsRewardsProxy final : public Tracked, public IPendingAchievementRewards {
public:
    PendingAchievementsRewardsProxy(IAchievementsFeatureFlag& featureFlag,
                                    std::unique_ptr<IPendingAchievementRewards> concreteImplementation,
                                    std::unique_ptr<IPendingAchievementRewards> nullImplementation);
    ~PendingAchievementsRewardsProxy() override;

    Signal<StepIdentifier>& RewardsCollected() override { return _rewardsCollected; }
    Signal<StepIdentifier>& NewRewardsAvailable() override { return _newRewardsAvailable; }
    bool HasPendingRewards() const override { return _currentDispatcher->HasPendingRewards(); }
    std::vector<StepIdentifier> AllStepsPending() const override { return _currentDispatcher->AllStepsPending(); }
    bool HasPendingRewardsFor(AchievementType type) const override {
        return _currentDispatcher->HasPendingRewardsFor(type);
    }
    std::vector<StepIdentifier> AllPendingStepsForTypeOrdered(AchievementType type) const override {
        return _currentDispatcher->AllPendingStepsForTypeOrdered(type);
    }

private:
    void ChangeDispatcher();
    void OnRewardsCollected(StepIdentifier stepId) { _rewardsCollected(stepId); }
    void OnNewRewardsAvailable(StepIdentifier stepId) { _newRewardsAvailable(stepId); }

    Signal<StepIdentifier> _rewardsCollected;
    Signal<StepIdentifier> _newRewardsAvailable;
    IAchievementsFeatureFlag& _featureFlag;
    std::unique_ptr<IPendingAchievementRewards> _concreteImplementation;
    std::unique_ptr<IPendingAchievementRewards> _nullImplementation;
    IPendingAchievementRewards* _currentDispatcher = nullptr;
};

struct PendingAchievementRewardsFactory {
    static std::unique_ptr<IPendingAchievementRewards> Build(IAchievementProgressCacheReader& cacheReader,
                                                             IAchievementsFeatureFlag& featureFlag);
    /// The cached steps that are completed, in the cache's order.
    static std::vector<StepIdentifier> GetStepsWithPendingRewards(const IAchievementProgressCacheReader& cacheReader);
};

}  // namespace karvex::achievements
