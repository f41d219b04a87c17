/*
 * Refreshes the achievements, collects their rewards and builds them in the first place. A refresh
 * starts from the update policy's trigger or a direct call, goes through the synchronizer, and
 * ends in its callback, where each achievement updates its current step. Collecting a reward takes
 * the same route: the step is marked, reported and paid for only in the callback. The factory puts
 * every step over the shared caches, with its progress read either from the cache or from a
 * provider on the device.
 */
#include "game/achievements/core/achievements.h"
#include "base/guard.h"
#include "base/strings.h"

#include "framework/core/logging/logger.h"
#include "game/achievements/core/achievement_rewards.h"
#include "game/achievements/core/achievements_analytics.h"
#include "game/achievements/core/progress_providers.h"
#include "game/achievements/core/status_decorators.h"
#include "game/achievements/core/update_policies.h"
#include "game/achievements/dataaccess/achievement_information.h"
#include "game/achievements/dataaccess/achievement_progress_cache.h"
#include "game/achievements/dataaccess/achievements_synchronizer.h"
#include "game/achievements/dataaccess/local_step_cacher.h"
#include "game/app/app.h"
#include "game/profilehub/statistics/player_metrics.h"

namespace karvex::achievements {

// The synchronizer, the analytics and the badges aggregate are only referred to and must outlive
// this object; the achievements, the funds and the policy are owned. The policy must not be null,
// as it is subscribed to at once.
Achievements::Achievements(IAchievementsSynchronizer& synchronizer,
                           std::vector<std::unique_ptr<IAchievement>> achievements,
                           AchievementBadgesAggregate& badgesAggregate,
                           std::unique_ptr<IAchievementUpdatePolicy> updatePolicy, IAnalytics& analytics,
                           std::unique_ptr<IPlayerFunds> playerFunds, std::shared_ptr<const core::ILogger> logger)
    : _synchronizer(synchronizer),
      _achievements(std::move(achievements)),
      _logger(std::move(logger)),
      _analytics(analytics),
      _playerFunds(std::move(playerFunds)),
      _badgesAggregate(&badgesAggregate) {
    // The other arguments are stored before the policy is taken, the references among them having to be bound as the
    // object is made; taking the policy only subscribes to it, so nothing can run in between.
    SetUpdatePolicy(std::move(updatePolicy));
    for (const auto& achievement : _achievements) {
        achievement->Completed().Subscribe(this, &Achievements::StepCompleted);
    }
    // Reported once per object, from the statuses the achievements were built with, before any
    // update is asked for here.
    _analytics.LogStatus(_achievements);
}

Achievements::~Achievements() {
    for (const auto& achievement : _achievements) achievement->Completed().UnsubscribeAll(this);
    // The body runs while the members still exist, so the policy and the achievements can be
    // reached here before they are destroyed.
    _updatePolicy->TriggerUpdate().UnsubscribeAll(this);
}

IAchievement* Achievements::GetByType(AchievementType type) const {
    for (const auto& achievement : _achievements) {
        if (achievement->Type() == type) return achievement.get();
    }
    return nullptr;
}

void Achievements::SetUpdatePolicy(std::unique_ptr<IAchievementUpdatePolicy> newUpdatePolicy) {
    // The old policy is detached before the assignment below destroys it. It is null only on the
    // constructor's call; the new one is used without a check and must not be null.
    if (_updatePolicy) _updatePolicy->TriggerUpdate().UnsubscribeAll(this);
    _updatePolicy = std::move(newUpdatePolicy);
    _updatePolicy->TriggerUpdate().Subscribe(this, &Achievements::UpdateTriggered);
}

void Achievements::UpdateTriggered(std::vector<AchievementType> types) {
    std::vector<std::string> names;
    for (const AchievementType type : types) names.push_back(EnumName(type));
    _logger->LogDebug(std::string(achievementTag) + " Update achievements triggered for {0}", Join(names, ", "));
    Update(types);
}

void Achievements::Update(const std::vector<AchievementType>& achievementTypes) {
    // The steps are refreshed from the callback, not on return from this call, so a caller cannot
    // count on new values right after Update.
    _synchronizer.Update(achievementTypes, Guard(this, [this] { UpdateAchievements(); }));
}

void Achievements::StepCompleted(StepIdentifier stepId) {
    _analytics.StepCompleted(stepId);
}

void Achievements::UpdateAchievements() {
    for (const auto& achievement : _achievements) achievement->UpdateCurrentStep();
}

void Achievements::UpdateAll() {
    // Goes straight to the synchronizer with the full list; the policy has no say in it and
    // nothing is logged here.
    Update(AchievementGroups::AllAchievements());
}

void Achievements::UpdatePolicyEvents() {
    _updatePolicy->UpdatePolicyEvents();
}

void Achievements::CollectStepRewards(StepIdentifier stepIdentifier) {
    // Nothing is marked or paid at this point. The callback works with the identifier and the
    // amounts that come with the answer, not with the requested identifier kept from here.
    _synchronizer.CollectStepRewards(
        stepIdentifier, Guard(this, [this](StepIdentifier stepId, const metagame::CurrencyReward& rewards) {
            OnRewardsCollected(stepId, rewards);
        }));
}

void Achievements::OnRewardsCollected(StepIdentifier stepId, const metagame::CurrencyReward& rewards) {
    // An answer for a type this build did not make still pays and is reported; there is only no step to mark.
    if (IAchievement* achievement = GetByType(stepId.Type)) achievement->SetStepCollected(stepId);
    // Reported and paid after the step is marked. All three currencies are added, a zero amount
    // included.
    _analytics.StepCollected(stepId, rewards);
    _playerFunds->AddGems(rewards.gems);
    _playerFunds->AddGold(rewards.gold);
    _playerFunds->AddTokens(rewards.tokens);
    _logger->LogDebug(std::string(achievementTag) + " Receive rewards({0}) for achievement {1}", rewards.ToString(),
                      stepId.ToString());
}

void Achievements::ClaimBadge(AchievementType type) {
    // Only sends the request: no badge state is changed here.
    _synchronizer.CollectBadge(type, {});
}

void Achievements::EquipBadge(AchievementType type) {
    const IAchievement* achievement = GetByType(type);
    // A type this build did not make has no badge to read: it is asked to be equipped, and the server decides.
    if (achievement && achievement->Badge().IsEquipped()) {
        _synchronizer.UnequipBadge(type, {});
    } else {
        _synchronizer.EquipBadge(type, {});
    }
}

// The repository and the two cache readers are kept by reference and must outlive the factory. The
// writer is handed to the step cacher and not kept here. The decorator and the cacher are made
// once and serve every step that needs them.
AchievementsFactory::AchievementsFactory(const AchievementInformationRepository& infoKeeper,
                                         IAchievementProgressCacheReader& stepsCacheReader,
                                         IAchievementProgressCacheWriter& cacheWriter,
                                         IBadgesCacheReader& badgesCacheReader)
    : _infoKeeper(infoKeeper),
      _stepsCacheReader(stepsCacheReader),
      _badgesCacheReader(badgesCacheReader),
      _remoteAchievementStepStatusDecorator(std::make_shared<RemoveAchievementStepStatusDecorator>()),
      _localStepsCacher(std::make_shared<LocalAchievementStepCacher>(cacheWriter)) {}

AchievementsFactory::~AchievementsFactory() = default;

std::vector<std::unique_ptr<IAchievement>> AchievementsFactory::GetAchievements() {
    std::vector<std::unique_ptr<IAchievement>> achievements;
    // One achievement for each type the repository lists, in its order, so the static information
    // decides which types GetByType can find.
    for (const AchievementType type : _infoKeeper.AllTypes()) achievements.push_back(CreateAchievement(type));
    return achievements;
}

std::unique_ptr<IAchievement> AchievementsFactory::CreateAchievement(AchievementType type) {
    auto badge = std::make_unique<AchievementBadge>(type, _badgesCacheReader);
    std::vector<std::unique_ptr<AchievementStep>> steps;
    const auto local = [&](std::unique_ptr<ILocalStepProgressProvider> provider) {
        // The step's number is the count of steps added so far, read before this one is pushed:
        // the first call gives 0, the next 1. The order of the calls below therefore fixes the
        // numbers, which are also the keys for the cached status and progress.
        steps.push_back(CreateLocalAuthorityStep(std::move(provider), {type, static_cast<int>(steps.size())}));
    };
    switch (type) {
        case AchievementType::WorldSaver: {
            // One reporter is shared by the three steps instead of each making its own.
            const auto regions = std::make_shared<RegionCompletionReporter>();
            local(std::make_unique<RegionProgressProvider>(0, 1, regions));
            local(std::make_unique<RegionProgressProvider>(1, 10, regions));
            local(std::make_unique<RegionProgressProvider>(11, 21, regions));
            break;
        }
        case AchievementType::StrikingOut:
            local(std::make_unique<FailedPrimaryMissionProgressProvider>(std::make_shared<TotalFailedPrimaries>()));
            local(std::make_unique<SpecialOpsMissedConsecutiveShots>(
                std::make_shared<ConsecutiveMissedShotsInSpecialOperations>(), LerpProgressDecorator(0, 3)));
            // The only case here that mixes both kinds: steps 0 and 1 take their progress on the
            // device, step 2 from the cache. Its number is written out and must match its place in
            // the chain, so adding or removing a step before it means changing the 2.
            steps.push_back(CreateRemoteAchievementStep({type, 2}));
            break;
        case AchievementType::HeadShooter: {
            // All three steps read the same metrics object. Their ranges join up, 0 to 10, 10 to
            // 200 and 200 to 1000, so each step begins at the count where the one before it ends.
            const auto metrics = std::make_shared<profilehub::PlayerMetrics>();
            local(std::make_unique<TotalHeadshotsProgressProvider>(metrics, LerpProgressDecorator(0, 10)));
            local(std::make_unique<TotalHeadshotsProgressProvider>(metrics, LerpProgressDecorator(10, 200)));
            local(std::make_unique<TotalHeadshotsProgressProvider>(metrics, LerpProgressDecorator(200, 1000)));
            break;
        }
        // Every other type has only cached steps, as many as the static information gives. The
        // result of the lookup is used without a null check, which relies on the type having come
        // from AllTypes(). The cases above do not read StepCount(): their number of steps is fixed
        // by the code.
        default:
            return std::make_unique<Achievement>(
                CreateStepChain(type, _infoKeeper.GetInformationFor(type)->StepCount()), type, std::move(badge));
    }
    return std::make_unique<Achievement>(std::make_unique<AchievementStepChain>(std::move(steps)), type,
                                         std::move(badge));
}

std::unique_ptr<AchievementStepChain> AchievementsFactory::CreateStepChain(AchievementType type, int numberOfSteps) {
    std::vector<std::unique_ptr<AchievementStep>> steps;
    // A count of 0 gives an empty chain, whose current step is -1 and whose Update() does nothing.
    for (int step = 0; step < numberOfSteps; ++step) steps.push_back(CreateRemoteAchievementStep({type, step}));
    return std::make_unique<AchievementStepChain>(std::move(steps));
}

std::unique_ptr<AchievementStep> AchievementsFactory::CreateRemoteAchievementStep(StepIdentifier stepId) {
    // Status and progress are both read from the same cache under the same identifier.
    return std::make_unique<AchievementStep>(std::make_unique<CacheStatusProvider>(_stepsCacheReader, stepId),
                                             std::make_unique<CacheProgressProvider>(_stepsCacheReader, stepId),
                                             _remoteAchievementStepStatusDecorator);
}

std::unique_ptr<AchievementStep> AchievementsFactory::CreateLocalAuthorityStep(
    std::unique_ptr<ILocalStepProgressProvider> provider, StepIdentifier stepId) {
    // Must come before the step is made: the step's constructor reads the provider's progress
    // straight away, and the provider is moved into it. Otherwise the step would start without the
    // saved progress.
    provider->SetNormalizedProgress(_stepsCacheReader.GetProgress(stepId, 0));
    auto step =
        std::make_unique<AchievementStep>(std::make_unique<CacheStatusProvider>(_stepsCacheReader, stepId),
                                          std::move(provider), std::make_shared<LocalAchievementStepStatusDecorator>());
    // Attached before the step joins a chain, so the chain's start of an unstarted first step
    // comes after the cacher has been given the step. The step lives on the heap, so the reference
    // stays good while the owning pointer is moved around.
    _localStepsCacher->ListenToStepChanges(*step, stepId);
    return step;
}

}  // namespace karvex::achievements
