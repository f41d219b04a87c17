/*
 * Builds the achievements feature in one pass at start-up, then waits for the game server before
 * letting it update. Initialize makes each part from the ones before it, so its order follows
 * their dependencies, and registers the connection callback last. On connection the feature flag
 * is asked for its availability, and its first report chooses the update policy and, if the flag
 * is on, updates the achievements. The caches and the pending-rewards objects are made on first
 * use and shared by later callers.
 */
#include "game/achievements/achievements_app_delegate.h"
#include "base/guard.h"

#include "engine/content/resources.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/logging/logger_factory.h"
#include "framework/core/save/saveable_repository.h"
#include "game/achievements/core/achievement.h"
#include "game/achievements/core/achievement_rewards.h"
#include "game/achievements/core/achievements.h"
#include "game/achievements/core/achievements_analytics.h"
#include "game/achievements/core/feature_flag.h"
#include "game/achievements/core/pending_rewards.h"
#include "game/achievements/core/update_policies.h"
#include "game/achievements/dataaccess/achievement_information.h"
#include "game/achievements/dataaccess/achievement_progress_cache.h"
#include "game/achievements/dataaccess/achievements_handler.h"
#include "game/achievements/dataaccess/achievements_synchronizer.h"
#include "game/achievements/dataaccess/badges_cache.h"
#include "game/achievements/dataaccess/rewards_pending_display.h"
#include "game/app/app.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"

namespace karvex::achievements {

using app::App;

// Defined here, where the members' classes are complete: the header only declares them, and a
// unique_ptr cannot destroy an incomplete type.
AchievementsAppDelegate::AchievementsAppDelegate() = default;

// Flags are shared and may outlive this object, so its handler is taken off the current one and
// each replaced one. The current one is null if Awake never ran.
AchievementsAppDelegate::~AchievementsAppDelegate() {
    if (_featureFlag) _featureFlag->AvailabilityChanged().UnsubscribeAll(this);
    for (const auto& replaced : _replacedFeatureFlags) replaced->AvailabilityChanged().UnsubscribeAll(this);
}

// The old flag is moved to the list before the new one is assigned, since the assignment could
// otherwise release its last reference. The first call finds no flag and leaves the list empty.
void AchievementsAppDelegate::SetFeatureFlag(std::shared_ptr<IAchievementsFeatureFlag> featureFlag) {
    if (_featureFlag) _replacedFeatureFlags.push_back(std::move(_featureFlag));
    _featureFlag = std::move(featureFlag);
}

void AchievementsAppDelegate::Awake() {
    Initialize();
}

Ref<AchievementInformationRepository> AchievementsAppDelegate::LoadAchievementRepository() {
    return Resources::Load<AchievementInformationRepository>("Achievements");
}

AchievementProgressCache& AchievementsAppDelegate::ProgressCache() {
    if (!_progressCache)
        _progressCache = App::SaveRepository().LoadAndRegister<AchievementProgressCache>("AchievementCache");
    return *_progressCache;
}

BadgesCache& AchievementsAppDelegate::Badges() {
    if (!_badgesCache) _badgesCache = App::SaveRepository().LoadAndRegister<BadgesCache>("AchievementBadge");
    return *_badgesCache;
}

// Reads the feature flag, so unlike the two caches it may not be asked for before Initialize has
// set one.
IPendingAchievementRewards& AchievementsAppDelegate::AchievementsWithPendingRewards() {
    if (!_pendingRewards) _pendingRewards = PendingAchievementRewardsFactory::Build(ProgressCache(), *_featureFlag);
    return *_pendingRewards;
}

AvailableRewardsPendingDisplay& AchievementsAppDelegate::RewardsPendingDisplay() {
    if (!_rewardsPendingDisplay) {
        _rewardsPendingDisplay =
            App::SaveRepository().LoadAndRegister<AvailableRewardsPendingDisplay>("RewardsPendingDisplay");
        // Connected inside the null check, so the provider is listened to once, however often this
        // is called. It also builds the pending-rewards set if nobody has asked for it yet, and so
        // needs the flag too.
        _rewardsPendingDisplay->ListenToProvider(AchievementsWithPendingRewards());
    }
    return *_rewardsPendingDisplay;
}

// To be run once: a second run would replace the handler and the other parts while objects built
// earlier still refer to them.
void AchievementsAppDelegate::Initialize() {
    _handler = std::make_unique<AchievementsHandler>(App::MetagameCommunication());
    _regionProgress = std::make_unique<PlayerRegionProgressWrapper>(App::User().Regions());
    SetFeatureFlag(
        std::make_shared<AchievementsFeatureFlag>(*_handler, std::make_unique<core::RuntimeImpl>(), *_regionProgress));
    _updatePolicyFactory = std::make_unique<UpdatePolicyFactory>(*_featureFlag);
    _analytics = std::make_unique<Analytics>();
    _information = LoadAchievementRepository();
    _factory = std::make_unique<AchievementsFactory>(*_information, ProgressCache(), ProgressCache(), Badges());
    std::vector<std::unique_ptr<IAchievement>> achievements = _factory->GetAchievements();
    _synchronizer = std::make_unique<AchievementsSynchronizer>(ProgressCache(), Badges(), *_handler);
    _badgesAggregate = AchievementBadgesAggregateFactory::Create(_information->AllTypes(), Badges(), *_analytics);
    // The policy given here reflects the flag before any connection; OnAvailabilityChanged asks
    // the factory again and replaces it.
    _achievements = std::make_unique<Achievements>(
        *_synchronizer, std::move(achievements), *_badgesAggregate, _updatePolicyFactory->Get(), *_analytics,
        std::make_unique<PlayerFundsWrapper>(), core::LoggerFactory::GetLogger(core::Verbosity::EditorOnly));
    _rewardsRepository = std::make_unique<AchievementRewards>(*_handler);
    // The root lives for the whole run in the game; the guard is for a root let go of before the first connection
    // (a test's, or the game shutting down offline), whose start must then not run.
    App::MetagameStatus().ExecuteOnConnect(Guard(this, [this] { OnMetagameConnected(); }));
}

void AchievementsAppDelegate::OnMetagameConnected() {
    // Subscribed before the update is asked for, so that a report raised during that call is
    // heard.
    _featureFlag->AvailabilityChanged().Subscribe(this, &AchievementsAppDelegate::OnAvailabilityChanged);
    _featureFlag->UpdateAvailability();
}

void AchievementsAppDelegate::OnAvailabilityChanged() {
    // Unsubscribed first, so this start runs for one report and later changes of availability do
    // not repeat it.
    _featureFlag->AvailabilityChanged().Unsubscribe(this, &AchievementsAppDelegate::OnAvailabilityChanged);
    // The policy is set before UpdateAll, so the first update already runs under the new one.
    _achievements->SetUpdatePolicy(_updatePolicyFactory->Get());
    if (_featureFlag->Enabled()) _achievements->UpdateAll();
}

}  // namespace karvex::achievements
