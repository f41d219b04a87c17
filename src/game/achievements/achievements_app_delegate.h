#pragma once

#include <memory>
#include <vector>

#include "base/ref.h"
#include "base/tracked.h"

namespace karvex::achievements {

class AchievementBadgesAggregate;
class AchievementInformationRepository;
class AchievementProgressCache;
class AchievementRewards;
class Achievements;
class AchievementsHandler;
class AchievementsSynchronizer;
class AvailableRewardsPendingDisplay;
class BadgesCache;
class IAchievementsFeatureFlag;
class IPendingAchievementRewards;
class IPlayerRegionProgress;
class UpdatePolicyFactory;
class AchievementsFactory;
class IAnalytics;

/// The achievements' composition root: it builds the feature once at start-up and starts it on the first connection
/// to the game server. `App::AchievementsApplication()`.
class AchievementsAppDelegate final : public Tracked {
public:
    AchievementsAppDelegate();
    ~AchievementsAppDelegate() override;

    /// Called once, right after the game-server client is configured.
    void Awake();

    Achievements& GetAchievements() const { return *_achievements; }
    AchievementBadgesAggregate& BadgesAggregate() const { return *_badgesAggregate; }
    AchievementRewards& RewardsRepository() const { return *_rewardsRepository; }
    IAchievementsFeatureFlag& FeatureFlag() const { return *_featureFlag; }
    /// Puts another flag in place. What was built over the one before (the update policy factory, the pending-rewards
    /// set) goes on reading it, so the root keeps it alive; the start on connection reads the one in place then.
    void SetFeatureFlag(std::shared_ptr<IAchievementsFeatureFlag> featureFlag);
    /// False until Awake has run: a scene started on its own (the arena, the Nest's summary) may ask before the root
    /// is built, and then shows no achievements.
    bool IsInitialized() const { return _achievements != nullptr; }

    /// Each made on first use. The two caches are not named after their classes, as a member of that name would hide
    /// the class within this one.
    AchievementProgressCache& ProgressCache();
    BadgesCache& Badges();
    IPendingAchievementRewards& AchievementsWithPendingRewards();
    AvailableRewardsPendingDisplay& RewardsPendingDisplay();

    /// The shipped asset "Achievements".
    static Ref<AchievementInformationRepository> LoadAchievementRepository();

private:
    void Initialize();
    void OnMetagameConnected();
    void OnAvailabilityChanged();

    // The members are declared so that each outlives what was built over it: C++ destroys them in reverse. Besides the
    // root's own fields, it holds what Initialize makes only to build the others (the handler, the region wrapper, the
    // information, the factory and the synchroniser), since those keep them by reference.
    std::shared_ptr<AchievementProgressCache> _progressCache;
    std::shared_ptr<BadgesCache> _badgesCache;
    std::unique_ptr<AchievementsHandler> _handler;
    /// The region list's wrapper that the flag reads; the flag holds it by reference, so the root keeps it.
    std::unique_ptr<IPlayerRegionProgress> _regionProgress;
    // Made at the start-up, which replaces none; a delegate ended before it has none.
    std::shared_ptr<IAchievementsFeatureFlag> _featureFlag;
    std::vector<std::shared_ptr<IAchievementsFeatureFlag>> _replacedFeatureFlags;
    std::unique_ptr<IPendingAchievementRewards> _pendingRewards;
    std::unique_ptr<UpdatePolicyFactory> _updatePolicyFactory;
    std::unique_ptr<IAnalytics> _analytics;
    Ref<AchievementInformationRepository> _information;
    /// Kept past the building: the local step cacher it made listens to the local-authority steps only while it
    /// lives, and only the factory holds it.
    std::unique_ptr<AchievementsFactory> _factory;
    std::unique_ptr<AchievementsSynchronizer> _synchronizer;
    std::unique_ptr<AchievementBadgesAggregate> _badgesAggregate;
    std::unique_ptr<Achievements> _achievements;
    std::shared_ptr<AvailableRewardsPendingDisplay> _rewardsPendingDisplay;
    std::unique_ptr<AchievementRewards> _rewardsRepository;
};

}  // namespace karvex::achievements
