#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/signal.h"
#include "framework/core/services/service_list.h"
#include "framework/net/socket/routes.h"
#include "game/achievements/battlepass/battle_pass_data.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/metagame/core/handler.h"

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::remoteconfig {
class BackendRemoteConfig;
}

namespace karvex::achievements {

/// What the server pushes when the player earned experience.
struct XpAddedMessage : metagame::BasePayloadResponse {
    int xpCurrent = 0;
    int xpTotal = 0;

    void Describe(Fields& fields);
};

/// Asks the server to claim the milestones of past passes that were reached and not collected: an empty object.
struct CheckAndClaimPendingMilestonesRequest {
    void Describe(Fields&) {}
};

/// The server pushes what it claimed apart, so the client reads only the verdict.
struct CheckAndClaimPendingMilestonesResponse : metagame::BasePayloadResponse {
    std::optional<economy::ClaimableReceipt> receipt;

    void Describe(Fields& fields);
};

/// The game server's "battlePassHandler": the pass, its claims, the claims of past passes, and two pushes.
class BattlePassHandler final : public Tracked {
public:
    Signal<const XpAddedMessage&> OnXpAdded;
    Signal<const economy::ClaimableReceipt&> OnClaimedPendingRewards;

    static constexpr std::string_view handlerName = "battlePassHandler";
    static constexpr std::string_view GetRoute = "get";
    static constexpr std::string_view ClaimMilestoneRoute = "claimMilestone";
    static constexpr std::string_view PushXpAddedRoute = "xpAdded";
    static constexpr std::string_view CheckAndClaimPendingMilestonesRoute = "checkAndClaimPendingMilestones";
    static constexpr std::string_view PushBattlePassClaimedPendingRewards = "claimedPendingRewards";
    using ClaimCallback = std::function<void(bool success, const std::string& code, const economy::ClaimableReceipt&)>;

    explicit BattlePassHandler(metagame::IMetagameCommunication& communication);
    ~BattlePassHandler() override;

    /// With the pass, absent when the player has none.
    void Get(std::function<void(bool success, const std::optional<BattlePassPayload>&)> callback);
    void ClaimMilestone(int index, ClaimCallback callback);
    void CheckAndClaimPendingMilestones(std::function<void(bool success)> callback);

private:
    metagame::IMetagameCommunication& _socketHandler;

public:
    static constexpr net::RouteBuilder routesBuilder{metagame::ServerNames::Metagame, handlerName};

private:
    Subscription _xpAdded;
    Subscription _claimedPendingRewards;
};

/// Claims a milestone, and marks it collected once the server agrees.
class BattlePassMilestoneClaimer {
public:
    /// (success, the answer's code, what the server granted), whatever the outcome.
    using OnClaim = BattlePassHandler::ClaimCallback;

    explicit BattlePassMilestoneClaimer(BattlePassHandler& handler) : _handler(handler) {}

    /// On the pass it is given, whatever pass is current when the answer comes.
    void ClaimMilestone(std::shared_ptr<BattlePassData> pass, int milestoneIndex, OnClaim callback);

private:
    BattlePassHandler& _handler;
};

/// Keeps the current battle pass in step with the game server: fetched once at the first connection while the
/// backend configuration switches it on, experience by push, claims, and the rewards of past passes' milestones.
/// `App::ServicesProvider().GetBattlePassService()`.
class BattlePassService final : public core::IService {
public:
    BattlePassService(std::unique_ptr<BattlePassHandler> handler, metagame::IMetagameStatus& status,
                      remoteconfig::BackendRemoteConfig& config);
    /// Also ends a service that was dropped without the services manager's Dispose, so that it leaves the handler's
    /// pushes and the backend configuration.
    ~BattlePassService() override;

    Signal<> Initialized;
    /// What the server granted for milestones of passes that have ended.
    Signal<const economy::ClaimableReceipt&> PastPendingMilestonesClaimed;

    const std::shared_ptr<BattlePassData>& CurrentBattlePass() const { return _currentBattlePass; }
    bool IsInitialized() const { return _isInitialized; }
    bool IsEnabled() const { return _isEnabled; }
    bool IsDisposed() const { return _disposed; }

    void GetBattlePass(std::function<void(bool success, const std::shared_ptr<BattlePassData>&)> callback);
    void CheckAndClaimPendingMilestones();
    /// The milestone of that index in the current pass; refused at once without a pass or such a milestone.
    void ClaimMilestone(int index, BattlePassMilestoneClaimer::OnClaim callback);
    void Dispose();

private:
    void OnConfigKnown();
    void UpdateBattlePass();
    void OnXpAdded(const XpAddedMessage& message);
    void OnClaimedPendingRewards(const economy::ClaimableReceipt& receipt);

    std::shared_ptr<BattlePassData> _currentBattlePass;
    std::unique_ptr<BattlePassHandler> _handler;
    metagame::IMetagameStatus& _metagameStatus;
    remoteconfig::BackendRemoteConfig& _backendRemoteConfig;
    bool _disposed = false;
    BattlePassMilestoneClaimer _milestoneClaimer;
    bool _isInitialized = false;
    bool _isEnabled = false;
};

/// The code that a claim refused on the device answers: no pass, or no milestone of that index.
inline constexpr std::string_view BattlePassNoSuchMilestone = "KVXC-BP-001";

}  // namespace karvex::achievements
