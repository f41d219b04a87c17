#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/global.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "game/achievements/loginrewards/login_rewards_data.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/routine_runner.h"
#include "game/app/services/service_listeners.h"
#include "game/support/notification_scheduler.h"

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::achievements {

/// Keeps the player's login-reward tracks fresh with a check-in at each connection and each return to the menus,
/// retried after a failure, and claims their days. `App::ServicesProvider().GetLoginRewardsService()`.
class LoginRewardsService final : public core::IService,
                                  public app::IServiceMetagameListener,
                                  public app::IServiceSceneChangeListener {
public:
    LoginRewardsService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status,
                        app::IRoutineRunner& routineRunner);
    ~LoginRewardsService() override;

    void OnMetagameConnectOnce() override;
    void OnMetagameDisconnect() override;
    void OnSceneChangedToMenus() override;

    /// A new check-in.
    void FetchRewards();
    void ClaimLoginReward(const Track& track,
                          std::function<void(bool success, const std::optional<economy::ClaimableReceipt>&)> callback);

    /// Empty before the first answer and after a failure.
    std::vector<LoginReward>& GetLoginRewards();
    /// Null without an answer.
    const LevelRequirement* GetLevelRequirement() const;
    /// The first locked track that names the product that unlocks it and has days; null without one.
    const LoginReward* GetDailyGemLoginReward() const;
    bool IsDataFetched() const { return _dataProvider.IsDataFetched(); }

    /// A reminder at the next midnight once there is a track; nothing before the first answer.
    static support::INotificationScheduler& GetNotificationScheduler();

private:
    void FetchSucceeded();
    void FetchFailed();

    /// The class's reminder, handed to the notifications: a null one from a service's making until its first answer.
    static Global<std::shared_ptr<support::INotificationScheduler>> _notificationScheduler;
    metagame::IMetagameStatus& _metagameStatus;
    LoginRewardsHandler _loginRewardHandler;
    core::TagLogger _logger;
    LoginRewardsDataFetcher _dataProvider;
    app::SimpleRetryDataFetcher _retryDataFetcher;

public:
    /// After each good check-in.
    Signal<> OnRewardsFetched;
    /// After each failed check-in and each disconnection.
    Signal<> OnRewardsFetchFailed;

private:
    std::vector<LoginReward> _empty;
};

/// The daily reminder of login rewards.
class LoginRewardsNotification final : public Tracked, public support::INotificationScheduler {
public:
    /// Over the service's logger, with the tag "notifications" added.
    LoginRewardsNotification(const core::TagLogger& logger, std::shared_ptr<const LoginRewards> loginRewards)
        : _logger(logger.WithTags({"notifications"})), _loginRewards(std::move(loginRewards)) {}

    /// Counted from the trusted clock at each call.
    std::vector<support::SimpleNotification> Notifications() const override;

private:
    core::TagLogger _logger;
    std::shared_ptr<const LoginRewards> _loginRewards;
};

}  // namespace karvex::achievements
