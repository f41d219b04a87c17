#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/global.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/routine_runner.h"
#include "game/app/services/service_listeners.h"
#include "game/economy/rewards/claimable_handler.h"
#include "game/metagame/core/handler.h"
#include "game/support/notification_scheduler.h"

namespace karvex::subscriptions {

class MultiplayerSubscriptionInteractor;

/// Whether a perks box waits, and when the next comes (Unix seconds; 0 when none is given).
struct SubscriptionCheckinResponse : metagame::BasePayloadResponse {
    bool hasLootBoxToClaim = false;
    std::int64_t nextReward = 0;

    void Describe(Fields& fields);
};

struct SubscriptionGenerateLootBoxClaimableResponse : metagame::BasePayloadResponse {
    std::string claimableId;

    void Describe(Fields& fields);
};

using ClaimCallback =
    std::function<void(bool success, const std::optional<economy::ClaimableHandler::ApplyClaimResponse>&)>;

/// The game server's perks of the multiplayer subscription: the check-in and the two steps of a box's claim. Its route
/// builder is the base's, one per handler: it holds two constant names, so every instance routes as one shared builder
/// would.
class SubscriptionHandler {
public:
    static constexpr std::string_view HandlerName = "subscriptionPerksHandler";
    static constexpr std::string_view CheckinAction = "checkin";
    static constexpr std::string_view GenerateLootBoxClaimableAction = "generateLootBoxClaimable";
    static constexpr std::string_view ClaimLootBoxAction = "claimLootBox";

    explicit SubscriptionHandler(metagame::IMetagameCommunication& communication);

    template <class Response>
    using Answer = std::function<void(bool success, const Response&)>;

    /// Each callback may be left out; the answer is then dropped.
    void Checkin(Answer<SubscriptionCheckinResponse> callback = {}) const;
    void GenerateLootBoxClaimable(Answer<SubscriptionGenerateLootBoxClaimableResponse> callback = {}) const;
    void ClaimLootBox(const std::string& claimableId,
                      Answer<economy::ClaimableHandler::ApplyClaimResponse> callback = {}) const;

private:
    Ref<metagame::IMetagameCommunication> _socketHandler;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{metagame::ServerNames::Metagame, HandlerName};
};

/// Keeps the last check-in; none before the first and after a failed one.
class SubscriptionDataFetcher final : public Tracked, public app::IDataFetcher {
public:
    explicit SubscriptionDataFetcher(metagame::IMetagameCommunication& communication);

    void Fetch() override;
    /// Drops the listeners of both events.
    void Dispose() override {
        FetchSucceeded.Clear();
        FetchFailed.Clear();
    }
    bool IsDataFetched() const override { return _checkinResponse.has_value(); }
    const std::optional<SubscriptionCheckinResponse>& GetCheckinResponse() const { return _checkinResponse; }
    void ClaimLootBox(const std::string& claimableId,
                      std::function<void(bool, const economy::ClaimableHandler::ApplyClaimResponse&)> callback = {});
    void GenerateLootBoxClaimable(
        std::function<void(bool, const SubscriptionGenerateLootBoxClaimableResponse&)> callback = {});

private:
    SubscriptionHandler _handler;
    std::optional<SubscriptionCheckinResponse> _checkinResponse;
};

/// Reminds a multiplayer subscriber of the next perks box, and of its last day.
class SubscriptionPerksNotification final : public Tracked, public support::INotificationScheduler {
public:
    static constexpr std::string_view analyticsId = "SubscriptionPerksNotification";
    static constexpr const char* lootBoxAvailableToClaimTitleKey = "SubscriptionPerksNotificationAvailableToClaimTitle";
    static constexpr const char* lootBoxAvailableToClaimMessageKey =
        "SubscriptionPerksNotificationAvailableToClaimMessage";
    static constexpr const char* lootBoxLastDayCacheAvailableToClaimTitleKey =
        "SubscriptionPerksNotificationLastDayAvailableToClaimTitle";
    static constexpr const char* lootBoxLastDayCacheAvailableToClaimMessageKey =
        "SubscriptionPerksNotificationLastDayAvailableToClaimMessage";

    /// Logs under the service's tags and "notifications"; reads the service's check-in when the notifications are
    /// collected.
    SubscriptionPerksNotification(const core::TagLogger& logger,
                                  std::function<std::optional<SubscriptionCheckinResponse>()> checkin,
                                  const MultiplayerSubscriptionInteractor& interactor);
    std::vector<support::SimpleNotification> Notifications() const override;

private:
    core::TagLogger _logger;
    std::function<std::optional<SubscriptionCheckinResponse>()> _checkin;
    Ref<const MultiplayerSubscriptionInteractor> _interactor;
};

/// Checks the multiplayer subscriber in with the game server when it connects, when the subscription changes and after
/// every claim, and chains a box's claim.
class SubscriptionService final : public core::IService, public app::IServiceMetagameListener {
public:
    Signal<> OnFetchSucceeded;
    Signal<> OnFetchFailed;

    SubscriptionService(metagame::IMetagameCommunication& communication, app::IRoutineRunner& routineRunner,
                        MultiplayerSubscriptionInteractor& interactor);
    ~SubscriptionService() override;

    void OnMetagameConnectOnce() override;
    void OnMetagameDisconnect() override { OnFetchFailed(); }

    /// A check-in on demand.
    void Fetch();
    bool IsDataFetched() const { return _dataProvider.IsDataFetched(); }
    const std::optional<SubscriptionCheckinResponse>& GetCheckinResponse() const {
        return _dataProvider.GetCheckinResponse();
    }

    /// Claims the waiting box: generates its claimable, claims it and checks in again.
    void GenerateLootBox(ClaimCallback callback = {});
    void CheckAndClaimLootBox(const std::string& claimableId, ClaimCallback callback = {});

    /// Empty until the first successful check-in. It outlives the service.
    static support::INotificationScheduler& GetNotificationScheduler();

    /// Stops checking in at the subscription's changes and lets both events' listeners go. The service list ends a
    /// service by destroying it, and the destructor calls this.
    void Dispose();

private:
    core::TagLogger _logger;
    SubscriptionDataFetcher _dataProvider;
    app::SimpleRetryDataFetcher _retryDataFetcher;
    /// A component of the application object, which may go before the service at shutdown.
    Ref<MultiplayerSubscriptionInteractor> _multiplayerSubscriptionInteractor;
    /// The perks reminders, which outlive the service that set them: a null scheduler until the first successful
    /// check-in.
    static Global<std::shared_ptr<support::INotificationScheduler>> _notificationScheduler;
};

}  // namespace karvex::subscriptions
