/*
 * Runs the perks check-in and the claim of a perks box against the game server. The service asks
 * its data fetcher, the fetcher asks the handler, and the handler sends the request; answers come
 * back through callbacks and the two fetch signals. The last check-in, held by the fetcher, is the
 * shared state: it decides whether a box may be generated and when the reminders fire. A claim has
 * to follow a successful check-in that reported a box, and it ends with another check-in.
 */
#include "game/subscriptions/perks/subscription_service.h"

#include "base/guard.h"
#include "engine/scene/global.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "game/metagame/core/payloads.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {
namespace {

using localization::Localization;

/// No reminders before the first check-in. The support folder's null scheduler is not tracked, and the application's
/// list of schedulers holds each of them by `Ref`, which needs a tracked object: this is that scheduler, tracked.
class NullNotificationScheduler final : public Tracked, public support::INotificationScheduler {
public:
    std::vector<support::SimpleNotification> Notifications() const override { return {}; }
};

constexpr std::string_view EmptyClaimableId = "00000000-0000-0000-0000-000000000000";

}  // namespace

Global<std::shared_ptr<support::INotificationScheduler>> SubscriptionService::_notificationScheduler;

void SubscriptionCheckinResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("hasLootBoxToClaim", hasLootBoxToClaim);
    fields("nextReward", nextReward);
}

void SubscriptionGenerateLootBoxClaimableResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("claimableId", claimableId);
}

SubscriptionHandler::SubscriptionHandler(metagame::IMetagameCommunication& communication)
    : _socketHandler(&communication) {}

void SubscriptionHandler::Checkin(Answer<SubscriptionCheckinResponse> callback) const {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(CheckinAction),
                                net::JsonObjectInterfaceAdapter::FromClass(metagame::EmptyRequest()),
                                metagame::TypedAnswer<SubscriptionCheckinResponse>(std::move(callback)));
}

void SubscriptionHandler::GenerateLootBoxClaimable(
    Answer<SubscriptionGenerateLootBoxClaimableResponse> callback) const {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(GenerateLootBoxClaimableAction),
        net::JsonObjectInterfaceAdapter::FromClass(metagame::EmptyRequest()),
        metagame::TypedAnswer<SubscriptionGenerateLootBoxClaimableResponse>(std::move(callback)));
}

void SubscriptionHandler::ClaimLootBox(const std::string& claimableId,
                                       Answer<economy::ClaimableHandler::ApplyClaimResponse> callback) const {
    // Of the three requests this is the one with data in its body: the claimable id, wrapped in
    // the economy's own claim request so that the answer can be read as an economy claim.
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(ClaimLootBoxAction),
        net::JsonObjectInterfaceAdapter::FromClass(economy::ClaimableHandler::ApplyClaimRequest{claimableId}),
        metagame::TypedAnswer<economy::ClaimableHandler::ApplyClaimResponse>(std::move(callback)));
}

SubscriptionDataFetcher::SubscriptionDataFetcher(metagame::IMetagameCommunication& communication)
    : _handler(communication) {}

void SubscriptionDataFetcher::Fetch() {
    _handler.Checkin(Guard(this, [this](bool success, const SubscriptionCheckinResponse& answer) {
        if (success) {
            // Stored before the signal goes out, so that a listener which reads the check-in from
            // its handler gets this answer and not the one before.
            _checkinResponse = answer;
            FetchSucceeded();
        } else {
            // A failure also erases an earlier good answer. Until the next success IsDataFetched()
            // is false, GenerateLootBox() refuses, and the perks reminders come out empty.
            _checkinResponse.reset();
            FetchFailed();
        }
    }));
}

void SubscriptionDataFetcher::ClaimLootBox(
    const std::string& claimableId,
    std::function<void(bool, const economy::ClaimableHandler::ApplyClaimResponse&)> callback) {
    // Captures the callback alone and not the fetcher, so the error report does not depend on the
    // fetcher still being there when the answer arrives. The caller hears of the result first; a
    // failure is then reported as well.
    _handler.ClaimLootBox(claimableId, [callback](bool success, const auto& answer) {
        if (callback) callback(success, answer);
        if (!success) {
            sdk::Get<sdk::CrashReporter>().Report(sdk::Severity::Error,
                                                  "couldn't claim the loot box, error = " + answer.msg);
        }
    });
}

void SubscriptionDataFetcher::GenerateLootBoxClaimable(
    std::function<void(bool, const SubscriptionGenerateLootBoxClaimableResponse&)> callback) {
    _handler.GenerateLootBoxClaimable(std::move(callback));
}

SubscriptionPerksNotification::SubscriptionPerksNotification(
    const core::TagLogger& logger, std::function<std::optional<SubscriptionCheckinResponse>()> checkin,
    const MultiplayerSubscriptionInteractor& interactor)
    : _logger(logger.WithTags({"notifications"})), _checkin(std::move(checkin)), _interactor(&interactor) {}

std::vector<support::SimpleNotification> SubscriptionPerksNotification::Notifications() const {
    // Read anew at each collection, so the reminders follow the latest check-in and not the one
    // that was current when this scheduler was made.
    const std::optional<SubscriptionCheckinResponse> checkin = _checkin();
    // The scheduler is static and outlives the service that made it: with the service or the interactor gone, it
    // has nothing to schedule.
    if (!checkin || checkin->nextReward == 0 || !_interactor || !_interactor->IsSubscriber()) return {};
    const DateTime fireTime = core::KarvexUtils::UnixToDateTime(checkin->nextReward);
    // Two reminders come from one time: the first when the box becomes available, the second six
    // days later. With nextReward = 1000000 they fire at Unix seconds 1000000 and 1518400, since 6
    // * 86400 = 518400. Both carry the same analytics id.
    return {{Localization::Get(lootBoxAvailableToClaimTitleKey), Localization::Get(lootBoxAvailableToClaimMessageKey),
             fireTime, std::string(analyticsId)},
            {Localization::Get(lootBoxLastDayCacheAvailableToClaimTitleKey),
             Localization::Get(lootBoxLastDayCacheAvailableToClaimMessageKey), fireTime + TimeSpan::FromDays(6),
             std::string(analyticsId)}};
}

SubscriptionService::SubscriptionService(metagame::IMetagameCommunication& communication,
                                         app::IRoutineRunner& routineRunner,
                                         MultiplayerSubscriptionInteractor& interactor)
    : _logger({"subscription", "service"}),
      _dataProvider(communication),
      _retryDataFetcher(_logger, _dataProvider, routineRunner),
      _multiplayerSubscriptionInteractor(&interactor) {
    // Replaces whatever an earlier service left in the static slot, so its reminders end here and
    // not at the first check-in of this one.
    _notificationScheduler.Get() = std::make_shared<NullNotificationScheduler>();
    // The scheduler is swapped before OnFetchSucceeded is raised, so a listener that collects
    // notifications already finds the perks reminders. A failed fetch swaps nothing: the perks
    // scheduler stays and returns an empty list, because the check-in it reads has been reset.
    _retryDataFetcher.FetchSucceeded().Subscribe(this, [this] {
        _notificationScheduler.Get() = std::make_shared<SubscriptionPerksNotification>(
            _logger, Guard(this, [this] { return GetCheckinResponse(); }), *_multiplayerSubscriptionInteractor);
        OnFetchSucceeded();
    });
    _retryDataFetcher.FetchFailed().Subscribe(this, [this] { OnFetchFailed(); });
    interactor.OnChanged.Subscribe(this, [this] { _retryDataFetcher.Fetch(); });
}

SubscriptionService::~SubscriptionService() {
    Dispose();
}

void SubscriptionService::Dispose() {
    // The interactor may outlive the service, and its handler holds a bare pointer to the service,
    // so the subscription must end before the service does.
    if (_multiplayerSubscriptionInteractor) _multiplayerSubscriptionInteractor->OnChanged.UnsubscribeAll(this);
    OnFetchSucceeded.Clear();
    OnFetchFailed.Clear();
}

void SubscriptionService::OnMetagameConnectOnce() {
    _retryDataFetcher.Fetch();
}

void SubscriptionService::Fetch() {
    // Goes straight to the data provider, whereas the check-ins on connecting and on a
    // subscription change go through the retrying fetcher.
    _dataProvider.Fetch();
}

void SubscriptionService::GenerateLootBox(ClaimCallback callback) {
    const std::optional<SubscriptionCheckinResponse>& checkin = GetCheckinResponse();
    // Answered from the last check-in without a request: with no check-in, or one that reports no
    // box, the callback gets false and no claim answer.
    if (!checkin || !checkin->hasLootBoxToClaim) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    _dataProvider.GenerateLootBoxClaimable(
        Guard(this, [this, callback](bool success, const SubscriptionGenerateLootBoxClaimableResponse& answer) {
            CheckAndClaimLootBox(answer.claimableId, callback);
            if (!success && callback) callback(false, std::nullopt);
        }));
}

void SubscriptionService::CheckAndClaimLootBox(const std::string& claimableId, ClaimCallback callback) {
    if (claimableId.empty() || claimableId == EmptyClaimableId) return;
    _dataProvider.ClaimLootBox(claimableId, Guard(this, [this, callback](bool success, const auto& answer) {
                                   // Checks in after a refused claim too, since either outcome can
                                   // leave hasLootBoxToClaim out of date. The previous check-in
                                   // stays readable until the new answer is in, so the callback
                                   // below must not count on fresh data.
                                   _dataProvider.Fetch();
                                   if (callback) callback(success, answer);
                               }));
}

support::INotificationScheduler& SubscriptionService::GetNotificationScheduler() {
    // The application may collect its notifications before the service is made: it finds the null scheduler then too.
    auto& scheduler = _notificationScheduler.Get();
    if (!scheduler) scheduler = std::make_shared<NullNotificationScheduler>();
    // The static slot owns the scheduler. A new service or a successful check-in replaces it, so
    // callers should ask again and not keep this reference.
    return *scheduler;
}

}  // namespace karvex::subscriptions
