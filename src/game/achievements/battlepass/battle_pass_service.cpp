/*
 * Fetches the player's battle pass from the game server, updates it from pushes and sends
 * milestone claims. Requests go out through BattlePassHandler, which converts typed structs to and
 * from JSON and raises a signal for each of its two pushes; BattlePassService owns that handler
 * and the current pass. The service's own first fetch waits until the configuration is known,
 * switches the feature on and the connection is up. A fetch that brings a readable pass replaces
 * the whole object, while experience pushes and claims change it in place, so a pointer kept from
 * before a fetch stops following the service's pass.
 */
#include "game/achievements/battlepass/battle_pass_service.h"

#include "base/fields.h"
#include "base/guard.h"
#include "game/analytics/analytics.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/remoteconfig/backend_remote_config.h"

namespace karvex::achievements {

namespace {

/// Asks for the current pass: an empty object.
struct GetRequest {
    void Describe(Fields&) {}
};

// An answer without a pass can still be a success: the optional stays empty and the service then
// drops the pass it had.
struct GetResponse : metagame::BasePayloadResponse {
    std::optional<BattlePassPayload> battlePass;
    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("battlePass", battlePass).OmitNull();
    }
};

// The index is the milestone's place in the pass's list, the same value that MilestoneAt takes,
// and not its Number.
struct ClaimMilestoneRequest {
    int milestoneIndex = 0;
    void Describe(Fields& fields) { fields("milestoneIndex", milestoneIndex); }
};

struct ClaimMilestoneResponse : metagame::BasePayloadResponse {
    economy::ClaimableReceipt receipt;
    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("receipt", receipt);
    }
};

}  // namespace

// xpTotal becomes the pass's experience, while xpCurrent is only logged as the amount earned.
void XpAddedMessage::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("xpCurrent", xpCurrent);
    fields("xpTotal", xpTotal);
}

BattlePassHandler::BattlePassHandler(metagame::IMetagameCommunication& communication) : _socketHandler(communication) {
    _xpAdded = communication.RegisterPushListener(
        routesBuilder.RouteForAction(PushXpAddedRoute), Guard(this, [this](const JsonValue& push) {
            OnXpAdded(net::JsonObjectInterfaceAdapter::ToClass<XpAddedMessage>(push));
        }));
    _claimedPendingRewards = communication.RegisterPushListener(
        routesBuilder.RouteForAction(PushBattlePassClaimedPendingRewards), Guard(this, [this](const JsonValue& push) {
            OnClaimedPendingRewards(net::JsonObjectInterfaceAdapter::ToClass<economy::ClaimableReceipt>(push));
        }));
}

// Each subscription is given back under the route it was registered with, so a route changed in
// the constructor must change here too.
BattlePassHandler::~BattlePassHandler() {
    _socketHandler.DeregisterPushListener(routesBuilder.RouteForAction(PushXpAddedRoute), _xpAdded);
    _socketHandler.DeregisterPushListener(routesBuilder.RouteForAction(PushBattlePassClaimedPendingRewards),
                                          _claimedPendingRewards);
}

void BattlePassHandler::Get(std::function<void(bool, const std::optional<BattlePassPayload>&)> callback) {
    _socketHandler.SendRequest(
        routesBuilder.RouteForAction(GetRoute), net::JsonObjectInterfaceAdapter::FromClass(GetRequest{}),
        metagame::TypedAnswer<GetResponse>([callback = std::move(callback)](bool success, const GetResponse& answer) {
            if (callback) callback(success, answer.battlePass);
        }));
}

// The server's code is handed on with the verdict, so a caller can tell one refusal from another.
// An empty callback is accepted.
void BattlePassHandler::ClaimMilestone(int index, ClaimCallback callback) {
    _socketHandler.SendRequest(
        routesBuilder.RouteForAction(ClaimMilestoneRoute),
        net::JsonObjectInterfaceAdapter::FromClass(ClaimMilestoneRequest{index}),
        metagame::TypedAnswer<ClaimMilestoneResponse>(
            [callback = std::move(callback)](bool success, const ClaimMilestoneResponse& answer) {
                if (callback) callback(success, answer.code, answer.receipt);
            }));
}

void CheckAndClaimPendingMilestonesResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("receipt", receipt).OmitNull();
}

void BattlePassHandler::CheckAndClaimPendingMilestones(std::function<void(bool)> callback) {
    _socketHandler.SendRequest(
        routesBuilder.RouteForAction(CheckAndClaimPendingMilestonesRoute),
        net::JsonObjectInterfaceAdapter::FromClass(CheckAndClaimPendingMilestonesRequest{}),
        metagame::TypedAnswer<CheckAndClaimPendingMilestonesResponse>(
            [callback = std::move(callback)](bool success, const CheckAndClaimPendingMilestonesResponse&) {
                if (callback) callback(success);
            }));
}

// The answer's lambda shares ownership of the pass, so the milestone can be marked even if a fetch
// has replaced the service's pass meanwhile. Marking comes before the callback, which therefore
// finds the milestone already collected. A failed claim marks nothing but still reaches the
// callback.
void BattlePassMilestoneClaimer::ClaimMilestone(std::shared_ptr<BattlePassData> pass, int milestoneIndex,
                                                OnClaim callback) {
    _handler.ClaimMilestone(milestoneIndex,
                            [pass = std::move(pass), milestoneIndex, callback = std::move(callback)](
                                bool success, const std::string& code, const economy::ClaimableReceipt& receipt) {
                                if (success && pass) {
                                    if (const auto milestone = pass->MilestoneAt(milestoneIndex))
                                        milestone->SetCollected();
                                }
                                if (callback) callback(success, code, receipt);
                            });
}

// Members are initialized in the order the class declares them, so _handler must stay declared
// before _milestoneClaimer, which keeps a reference to the handler it points to.
BattlePassService::BattlePassService(std::unique_ptr<BattlePassHandler> handler, metagame::IMetagameStatus& status,
                                     remoteconfig::BackendRemoteConfig& config)
    : _handler(std::move(handler)),
      _metagameStatus(status),
      _backendRemoteConfig(config),
      _milestoneClaimer(*_handler) {
    _handler->OnXpAdded.Subscribe(this, &BattlePassService::OnXpAdded);
    _handler->OnClaimedPendingRewards.Subscribe(this, &BattlePassService::OnClaimedPendingRewards);
    _backendRemoteConfig.SubscribeChanged(this, &BattlePassService::OnConfigKnown);
}

BattlePassService::~BattlePassService() {
    Dispose();
}

// Runs at most once, since the destructor calls it again after an explicit call. The current pass
// is kept, so CurrentBattlePass still returns it afterwards.
void BattlePassService::Dispose() {
    if (_disposed) return;
    _backendRemoteConfig.ConfigUpdated.UnsubscribeAll(this);
    // Rewards that the server granted for past passes still reach their popup: only the experience stops.
    _handler->OnXpAdded.UnsubscribeAll(this);
    _disposed = true;
}

void BattlePassService::OnConfigKnown() {
    // The first answer decides for the whole run; a notification already on its way when the service stopped
    // listening changes nothing.
    _backendRemoteConfig.ConfigUpdated.UnsubscribeAll(this);
    if (_isInitialized) return;
    // Both flags are set before Initialized is raised, so its listeners can read IsEnabled at
    // once. Initialized is raised for a disabled feature too, and does not mean that a pass has
    // arrived.
    _isInitialized = true;
    _isEnabled = BattlePassRemoteConfig::Get().Enabled;
    if (_isEnabled) _metagameStatus.ExecuteOnConnect(Guard(this, [this] { UpdateBattlePass(); }));
    Initialized();
}

// The second request does not wait for the first one's answer, so neither may rely on the other's
// result.
void BattlePassService::UpdateBattlePass() {
    GetBattlePass({});
    CheckAndClaimPendingMilestones();
}

// The callback receives the pass held after the answer, with four outcomes: a failed request gives
// false and the old pass; success without a payload gives true and null; a readable payload gives
// true and the new pass; an unreadable one gives false and the old pass. A non-null pass alone is
// therefore no proof of a fresh fetch.
void BattlePassService::GetBattlePass(std::function<void(bool, const std::shared_ptr<BattlePassData>&)> callback) {
    _handler->Get(Guard(
        this, [this, callback = std::move(callback)](bool success, const std::optional<BattlePassPayload>& payload) {
            bool ok = success;
            if (success) {
                if (!payload) {
                    _currentBattlePass = nullptr;
                } else if (auto pass = BattlePassData::FromPayload(*payload)) {
                    _currentBattlePass = std::move(pass);
                } else {
                    // A pass that the game cannot read leaves the one it had.
                    ok = false;
                }
            }
            if (callback) callback(ok, _currentBattlePass);
        }));
}

void BattlePassService::CheckAndClaimPendingMilestones() {
    _handler->CheckAndClaimPendingMilestones({});
}

void BattlePassService::ClaimMilestone(int index, BattlePassMilestoneClaimer::OnClaim callback) {
    // The check and the claim use this one copy, so both concern the same pass.
    const std::shared_ptr<BattlePassData> pass = _currentBattlePass;
    // Without a pass, or for an index outside its list, there is nothing to claim: the caller hears a refusal with a
    // code of our own rather than waiting for an answer that would mark nothing.
    if (!pass || !pass->MilestoneAt(index)) {
        if (callback) callback(false, std::string(BattlePassNoSuchMilestone), economy::ClaimableReceipt{});
        return;
    }
    // By the time this lambda runs, the claimer has already marked the milestone; the event is
    // logged before the caller hears.
    _milestoneClaimer.ClaimMilestone(
        pass, index,
        Guard(this, [this, index, callback = std::move(callback)](bool success, const std::string& code,
                                                                  const economy::ClaimableReceipt& receipt) {
            if (success) {
                // Named from the pass current when the answer comes; one that finds none (a later fetch brought no
                // pass) leaves the fields it would give empty.
                const std::shared_ptr<BattlePassData>& current = _currentBattlePass;
                const auto milestone = current ? current->MilestoneAt(index) : nullptr;
                analytics::Analytics::ToolsAnalytics().LogEvent(
                    "BattlePassMilestoneCollecting", {{"BattlePassID", current ? current->ID : std::string()},
                                                      {"Milestone", index},
                                                      {"Reward", receipt.ToAnalyticsFormat().ToJson().Dump(2)},
                                                      {"MilestoneXPPoints", milestone ? milestone->PointsToReach : 0},
                                                      {"Type", milestone ? EnumName(milestone->Type) : std::string()}});
            }
            if (callback) callback(success, code, receipt);
        }));
}

void BattlePassService::OnXpAdded(const XpAddedMessage& message) {
    const std::shared_ptr<BattlePassData> pass = _currentBattlePass;
    // Experience pushed before any pass was fetched has no pass to count on; the next fetch brings the total.
    if (!pass) return;
    analytics::Analytics::ToolsAnalytics().LogEvent(
        "BattlePassXPAchieved",
        {{"BattlePassID", pass->ID}, {"XPEarned", message.xpCurrent}, {"XPBalance", message.xpTotal}});
    // The server's total replaces ours before any milestone is marked, so that a milestone's listeners find the
    // new total; the pass's own event comes last, when both the total and the flags are in place.
    pass->CurrentExperience = message.xpTotal;
    // One push can reach several milestones: with points 0, 100 and 250, the first already
    // reached, a total of 250 marks the other two in list order, as an equal total counts. Those
    // already reached are skipped, so SetReached is not repeated, and a lower total unmarks none.
    for (const auto& milestone : pass->Milestones) {
        if (!milestone->Reached && milestone->PointsToReach <= message.xpTotal) milestone->SetReached();
    }
    pass->CurrentExperienceChanged();
}

// An empty receipt ends here, so listeners such as the past-milestones popup are not told of a
// claim that granted nothing.
void BattlePassService::OnClaimedPendingRewards(const economy::ClaimableReceipt& receipt) {
    if (!receipt.IsEmpty()) PastPendingMilestonesClaimed(receipt);
}

}  // namespace karvex::achievements
