/*
 * Keeps the set of completed but uncollected steps in line with the progress cache, and hides it
 * while the feature is off. The factory seeds the set from the cache, after which status updates
 * add or remove steps and raise the matching signal. Callers hold the proxy, which forwards
 * queries and events from either the real set or the empty one. The cache reader and the flag are
 * held by reference and must outlive these objects.
 */
#include "game/achievements/core/pending_rewards.h"

#include <algorithm>

#include "game/achievements/core/feature_flag.h"
#include "game/achievements/dataaccess/achievement_progress_cache.h"

namespace karvex::achievements {

// The seed steps raise no event, and duplicates among them collapse in the set.
PendingAchievementRewards::PendingAchievementRewards(std::vector<StepIdentifier> stepsWithPendingRewards,
                                                     IAchievementProgressCacheReader& cacheReader)
    : _cacheReader(cacheReader),
      _stepsWithPendingRewards(stepsWithPendingRewards.begin(), stepsWithPendingRewards.end()) {
    _cacheReader.StatusUpdate().Subscribe(this, &PendingAchievementRewards::OnStatusUpdate);
}

PendingAchievementRewards::~PendingAchievementRewards() {
    _cacheReader.StatusUpdate().UnsubscribeAll(this);
}

bool PendingAchievementRewards::HasPendingRewardsFor(AchievementType type) const {
    return std::any_of(_stepsWithPendingRewards.begin(), _stepsWithPendingRewards.end(),
                       [type](const StepIdentifier& step) { return step.Type == type; });
}

// The set has no order of its own, so the matches are copied out and sorted: steps 3, 1, 2 come
// back as 1, 2, 3. No match gives an empty vector.
std::vector<StepIdentifier> PendingAchievementRewards::AllPendingStepsForTypeOrdered(AchievementType type) const {
    std::vector<StepIdentifier> steps;
    for (const StepIdentifier& step : _stepsWithPendingRewards) {
        if (step.Type == type) steps.push_back(step);
    }
    std::stable_sort(steps.begin(), steps.end(),
                     [](const StepIdentifier& a, const StepIdentifier& b) { return a.StepNumber < b.StepNumber; });
    return steps;
}

// The signal carries only the step, so its status is read back from the cache; a step without one
// counts as AwaitingStart and changes nothing.
void PendingAchievementRewards::OnStatusUpdate(StepIdentifier stepId) {
    // A step that falls back from completed to an earlier status stays in the set.
    switch (_cacheReader.GetStatus(stepId, StepStatus::AwaitingStart)) {
        case StepStatus::Completed: AddToPendingRewards(stepId); break;
        case StepStatus::Collected: RemoveFromPendingRewards(stepId); break;
        default: break;
    }
}

void PendingAchievementRewards::AddToPendingRewards(StepIdentifier stepId) {
    // insert reports false for a step already held, so a repeated Completed update does not
    // announce the same reward twice.
    if (!_stepsWithPendingRewards.insert(stepId).second) return;
    _newRewardsAvailable(stepId);
}

void PendingAchievementRewards::RemoveFromPendingRewards(StepIdentifier stepId) {
    // A step can turn Collected without ever having been in the set; erase then returns 0 and no
    // event goes out.
    if (_stepsWithPendingRewards.erase(stepId) == 0) return;
    _rewardsCollected(stepId);
}

PendingAchievementsRewardsProxy::PendingAchievementsRewardsProxy(
    IAchievementsFeatureFlag& featureFlag, std::unique_ptr<IPendingAchievementRewards> concreteImplementation,
    std::unique_ptr<IPendingAchievementRewards> nullImplementation)
    : _featureFlag(featureFlag),
      _concreteImplementation(std::move(concreteImplementation)),
      _nullImplementation(std::move(nullImplementation)) {
    // Picks the first dispatcher at once, because the forwarding queries dereference
    // _currentDispatcher without a check.
    ChangeDispatcher();
}

PendingAchievementsRewardsProxy::~PendingAchievementsRewardsProxy() {
    _featureFlag.AvailabilityChanged().UnsubscribeAll(this);
    if (_currentDispatcher) {
        _currentDispatcher->RewardsCollected().UnsubscribeAll(this);
        _currentDispatcher->NewRewardsAvailable().UnsubscribeAll(this);
    }
}

// Runs from the constructor and again on each availability change. Subscribers stay on the proxy's
// own signals, so they need not resubscribe after a swap; the swap itself raises neither of them.
void PendingAchievementsRewardsProxy::ChangeDispatcher() {
    IPendingAchievementRewards* target =
        _featureFlag.Enabled() ? _concreteImplementation.get() : _nullImplementation.get();
    // Null only on the first run. Leaving the old dispatcher first keeps its events from reaching
    // the proxy after a swap, and avoids double subscription when the target is unchanged.
    if (_currentDispatcher) {
        _currentDispatcher->RewardsCollected().UnsubscribeAll(this);
        _currentDispatcher->NewRewardsAvailable().UnsubscribeAll(this);
    }
    _currentDispatcher = target;
    _currentDispatcher->RewardsCollected().Subscribe(this, &PendingAchievementsRewardsProxy::OnRewardsCollected);
    _currentDispatcher->NewRewardsAvailable().Subscribe(this, &PendingAchievementsRewardsProxy::OnNewRewardsAvailable);
    // Dropped before it is added again, so repeated runs leave one subscription rather than one
    // more each time.
    _featureFlag.AvailabilityChanged().UnsubscribeAll(this);
    _featureFlag.AvailabilityChanged().Subscribe(this, &PendingAchievementsRewardsProxy::ChangeDispatcher);
}

std::unique_ptr<IPendingAchievementRewards> PendingAchievementRewardsFactory::Build(
    IAchievementProgressCacheReader& cacheReader, IAchievementsFeatureFlag& featureFlag) {
    // The real set is built even when the flag is off and keeps following the cache, so it is up
    // to date when the flag turns on.
    return std::make_unique<PendingAchievementsRewardsProxy>(
        featureFlag, std::make_unique<PendingAchievementRewards>(GetStepsWithPendingRewards(cacheReader), cacheReader),
        std::make_unique<NullPendingAchievementRewards>());
}

std::vector<StepIdentifier> PendingAchievementRewardsFactory::GetStepsWithPendingRewards(
    const IAchievementProgressCacheReader& cacheReader) {
    std::vector<StepIdentifier> steps;
    for (const StepIdentifier& step : cacheReader.CachedSteps()) {
        if (cacheReader.GetStatus(step, StepStatus::AwaitingStart) == StepStatus::Completed) steps.push_back(step);
    }
    return steps;
}

}  // namespace karvex::achievements
