#include "game/achievements/loginrewards/login_rewards_service.h"

#include "base/guard.h"
#include "engine/scene/global.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::achievements {

namespace {

class NullNotificationScheduler final : public Tracked, public support::INotificationScheduler {
public:
    std::vector<support::SimpleNotification> Notifications() const override { return {}; }
};

}  // namespace

Global<std::shared_ptr<support::INotificationScheduler>> LoginRewardsService::_notificationScheduler;

LoginRewardsService::LoginRewardsService(metagame::IMetagameCommunication& communication,
                                         metagame::IMetagameStatus& status, app::IRoutineRunner& routineRunner)
    : _metagameStatus(status),
      _loginRewardHandler(communication),
      _logger({"login-rewards-service", "login-rewards"}),
      _dataProvider(communication),
      _retryDataFetcher(_logger, _dataProvider, routineRunner) {
    // The members are made in their declared order before this runs; none of them reads the scheduler, so resetting
    // it here rather than between the claim handler and the logger changes nothing that can be seen.
    _notificationScheduler.Get() = std::make_shared<NullNotificationScheduler>();
    _retryDataFetcher.FetchSucceeded().Subscribe(this, &LoginRewardsService::FetchSucceeded);
    _retryDataFetcher.FetchFailed().Subscribe(this, &LoginRewardsService::FetchFailed);
}

// The services are disposed of by being ended, so the end is the service's disposal: it unhooks from the retrying
// fetcher and drops every subscriber of the data fetcher, and the retrying fetcher, a member, stops a waiting retry as
// it goes with the service.
LoginRewardsService::~LoginRewardsService() {
    _retryDataFetcher.FetchSucceeded().UnsubscribeAll(this);
    _retryDataFetcher.FetchFailed().UnsubscribeAll(this);
    _dataProvider.Dispose();
}

void LoginRewardsService::OnMetagameConnectOnce() {
    FetchRewards();
}

void LoginRewardsService::OnMetagameDisconnect() {
    _metagameStatus.ExecuteOnConnect(Guard(this, [this] { OnMetagameConnectOnce(); }));
    OnRewardsFetchFailed();
}

void LoginRewardsService::OnSceneChangedToMenus() {
    FetchRewards();
}

void LoginRewardsService::FetchRewards() {
    _retryDataFetcher.Fetch();
}

void LoginRewardsService::FetchSucceeded() {
    if (const auto& answer = _dataProvider.GetLoginRewards()) {
        _notificationScheduler.Get() = std::make_shared<LoginRewardsNotification>(_logger, answer);
    }
    OnRewardsFetched();
}

void LoginRewardsService::FetchFailed() {
    OnRewardsFetchFailed();
}

void LoginRewardsService::ClaimLoginReward(
    const Track& track, std::function<void(bool, const std::optional<economy::ClaimableReceipt>&)> callback) {
    _loginRewardHandler.ApplyClaim(
        track, [callback = std::move(callback)](bool success, const LoginRewardsHandler::ApplyClaimResponse& answer) {
            if (callback) callback(success, answer.receipt);
        });
}

std::vector<LoginReward>& LoginRewardsService::GetLoginRewards() {
    const auto& answer = _dataProvider.GetLoginRewards();
    if (!answer) {
        _empty.clear();
        return _empty;
    }
    return answer->playerTracks;
}

bool LoginRewardsConfig::IsEnabledAndUnlocked() {
    if (!Get().Enabled) return false;
    const LoginRewardsService& service = App::ServicesProvider().GetLoginRewardsService();
    if (!service.IsDataFetched()) return false;
    const LevelRequirement* requirement = service.GetLevelRequirement();
    return !requirement || (requirement->region <= 0 && requirement->level < 1);
}

const LevelRequirement* LoginRewardsService::GetLevelRequirement() const {
    const auto& answer = _dataProvider.GetLoginRewards();
    return answer && answer->minimumLevelRequirement ? &*answer->minimumLevelRequirement : nullptr;
}

const LoginReward* LoginRewardsService::GetDailyGemLoginReward() const {
    const auto& answer = _dataProvider.GetLoginRewards();
    if (!answer) return nullptr;
    for (const LoginReward& track : answer->playerTracks) {
        if (track.isLocked && !track.lockedTrackProductID.empty() && !track.rewards.empty()) return &track;
    }
    return nullptr;
}

support::INotificationScheduler& LoginRewardsService::GetNotificationScheduler() {
    auto& scheduler = _notificationScheduler.Get();
    // Asked before any service was made (a notification pass at start-up): nothing to remind of yet.
    if (!scheduler) scheduler = std::make_shared<NullNotificationScheduler>();
    return *scheduler;
}

std::vector<support::SimpleNotification> LoginRewardsNotification::Notifications() const {
    // Before the first answer, or with an answer that lists no track, there is no bonus to announce.
    if (!_loginRewards || _loginRewards->playerTracks.empty()) return {};
    const DateTime nextMidnight = app::App::DateTime().UtcNow().Date().AddDays(1);
    return {{.Title = localization::Localization::Get("DailyBonusNotificationTitle"),
             .Message = localization::Localization::Get("DailyBonusNotification"),
             .FireTime = nextMidnight,
             .AnalyticsId = "LoginRewardsNotification"}};
}

}  // namespace karvex::achievements
