#pragma once

#include <memory>
#include <vector>

#include "base/tracked.h"
#include "game/achievements/core/achievement.h"
#include "game/achievements/core/achievement_types.h"
#include "game/achievements/core/step_providers.h"
#include "game/metagame/records/rewards.h"

namespace karvex::core {
class ILogger;
}  // namespace karvex::core

namespace karvex::achievements {

class AchievementInformationRepository;
class IAchievementProgressCacheReader;
class IAchievementProgressCacheWriter;
class IAchievementUpdatePolicy;
class IAchievementsSynchronizer;
class IAnalytics;
class IBadgesCacheReader;
class IPlayerFunds;
class LocalAchievementStepCacher;
class RemoveAchievementStepStatusDecorator;

/// Every achievement of the game, kept in step with the server by the held update policy.
class Achievements final : public Tracked {
public:
    static constexpr std::string_view achievementTag = "<b><color=#7c48b2>Achievements</color></b>";

    Achievements(IAchievementsSynchronizer& synchronizer, std::vector<std::unique_ptr<IAchievement>> achievements,
                 AchievementBadgesAggregate& badgesAggregate, std::unique_ptr<IAchievementUpdatePolicy> updatePolicy,
                 IAnalytics& analytics, std::unique_ptr<IPlayerFunds> playerFunds,
                 std::shared_ptr<const core::ILogger> logger);
    ~Achievements() override;

    const std::vector<std::unique_ptr<IAchievement>>& All() const { return _achievements; }
    AchievementBadgesAggregate& BadgesAggregate() const { return *_badgesAggregate; }
    /// Puts another aggregate in place; its owner keeps it alive.
    void SetBadgesAggregate(AchievementBadgesAggregate& badgesAggregate) { _badgesAggregate = &badgesAggregate; }
    /// Null for a type that was not built.
    IAchievement* GetByType(AchievementType type) const;

    void SetUpdatePolicy(std::unique_ptr<IAchievementUpdatePolicy> newUpdatePolicy);
    void UpdateAll();
    /// Refreshes every achievement's current step once the answer is merged.
    void Update(const std::vector<AchievementType>& achievementTypes);
    /// The PvP match calls it when its scene starts.
    void UpdatePolicyEvents();

    void CollectStepRewards(StepIdentifier stepIdentifier);
    void ClaimBadge(AchievementType type);
    /// Equips the badge, or unequips it when it is the equipped one.
    void EquipBadge(AchievementType type);

private:
    void UpdateTriggered(std::vector<AchievementType> types);
    void UpdateAchievements();
    void StepCompleted(StepIdentifier stepId);
    void OnRewardsCollected(StepIdentifier stepId, const metagame::CurrencyReward& rewards);

    IAchievementsSynchronizer& _synchronizer;
    std::vector<std::unique_ptr<IAchievement>> _achievements;
    /// The lines of the two operations that log, under `achievementTag`.
    std::shared_ptr<const core::ILogger> _logger;
    IAnalytics& _analytics;
    std::unique_ptr<IPlayerFunds> _playerFunds;
    std::unique_ptr<IAchievementUpdatePolicy> _updatePolicy;
    AchievementBadgesAggregate* _badgesAggregate;
};

/// Builds the achievements of the static information over the caches; three keep their progress on the device.
class AchievementsFactory {
public:
    AchievementsFactory(const AchievementInformationRepository& infoKeeper,
                        IAchievementProgressCacheReader& stepsCacheReader, IAchievementProgressCacheWriter& cacheWriter,
                        IBadgesCacheReader& badgesCacheReader);
    ~AchievementsFactory();

    std::vector<std::unique_ptr<IAchievement>> GetAchievements();

private:
    std::unique_ptr<IAchievement> CreateAchievement(AchievementType type);
    std::unique_ptr<AchievementStepChain> CreateStepChain(AchievementType type, int numberOfSteps);
    std::unique_ptr<AchievementStep> CreateRemoteAchievementStep(StepIdentifier stepId);
    std::unique_ptr<AchievementStep> CreateLocalAuthorityStep(std::unique_ptr<ILocalStepProgressProvider> provider,
                                                              StepIdentifier stepId);

    const AchievementInformationRepository& _infoKeeper;
    IAchievementProgressCacheReader& _stepsCacheReader;
    IBadgesCacheReader& _badgesCacheReader;
    std::shared_ptr<const RemoveAchievementStepStatusDecorator> _remoteAchievementStepStatusDecorator;
    std::shared_ptr<LocalAchievementStepCacher> _localStepsCacher;
};

}  // namespace karvex::achievements
