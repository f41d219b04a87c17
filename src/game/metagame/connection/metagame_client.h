#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/metagame/connection/actions_buffer.h"
#include "game/metagame/connection/authentication.h"
#include "game/metagame/connection/backoff_delayer.h"
#include "game/metagame/connection/scheduler.h"
#include "game/metagame/connection/socket_connector.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/handlers/cheater_id_history_handler.h"
#include "game/metagame/profile/cloud_save_state_checker.h"
#include "game/metagame/profile/metagame_player.h"

namespace karvex::metagame {

class LocalProfileBuilder;
class LocalProfileSync;
class PlayerHandler;
class MetagameConnectionProcess;
class MetagamePlayerHolder;
struct ConnectionProcessInformation;

/// The game's one client of the game server. It retries failed attempts with a growing delay, reconnects after a loss,
/// and forces a reconnection when a critical route fails. Features hold one of its four interfaces.
class MetagameClient : public Tracked,
                       public IMetagameConnection,
                       public IMetagameStatus,
                       public IMetagameCommunication,
                       public ICriticalCommunication {
public:
    /// Its delays and queues run as routines of the helper.
    MetagameClient(core::IRoutineHelper& routineHelper, MetagamePlayerHolder& metagamePlayerHolder,
                   std::shared_ptr<net::IManagedSocketHandler> socketHandler);
    ~MetagameClient() override;

    /// Makes the profile's sync and builder, over the profile that the save has loaded, before the first `Connect`.
    void Init();

    void Connect() override;
    void Disconnect() override;

    void ExecuteOnConnect(std::function<void()> action) override;
    bool IsConnected() const override;

    void SendNotify(const std::string& route, const JsonValue& payload) override;
    void SendRequest(const std::string& route, const JsonValue& payload, ResponseHandler responseHandler) override;
    void SendRequestParallel(const std::string& route, const JsonValue& payload,
                             ResponseHandler responseHandler) override;
    Subscription RegisterPushListener(const std::string& route, ResponseHandler responseHandler) override;
    void DeregisterPushListener(const std::string& route, Subscription listener) override;

    void ReportUserIDChange(std::function<void(const std::string&)> callbackSuccess,
                            std::function<void()> callbackFail) override;

    void SyncLocalProfileOfCurrentPlayer();
    /// Where listeners register to hear every answer to an authentication.
    IAuthenticationListenerRegister& AuthenticationListenerRegister() { return _authentication; }
    /// As the last finished attempt heard it.
    const std::string& MetagameServerVersion() const { return _metagameServerVersion; }
    bool IsReconnectionEnabled() const { return _isReconnectionEnabled; }
    void SetIsReconnectionEnabled(bool enabled) { _isReconnectionEnabled = enabled; }

protected:
    /// For the connection's tests, which connect players of their own without a game: on that player, and with no
    /// profile builder, since such a player registers without one.
    MetagameClient(core::IRoutineHelper& routineHelper, std::unique_ptr<MetagamePlayer> metagamePlayer,
                   std::shared_ptr<net::IManagedSocketHandler> socketHandler);
    MetagamePlayer& Player() const { return *_metagamePlayer; }
    void SetLocalProfileSync(std::unique_ptr<LocalProfileSync> localProfileSync);

private:
    void StartConnectionProcess();
    void OnConnectionSucceed(const ConnectionProcessInformation& information);
    void OnConnectionFailed(ConnectFailReason reason, const ConnectionProcessInformation& information);
    void RetryOrGiveUp();
    void OnSocketDisconnected();
    void OnCriticalRouteFail();

    std::string _metagameServerVersion;
    MetagameSocketConnector _metagameSocketConnector;
    std::unique_ptr<MetagamePlayer> _metagamePlayer;
    Authentication _authentication;
    MetagameAuthenticatedActionsBuffer _authenticatedActionsBuffer;
    MetagameCloudSaveStateChecker _cloudSaveStateChecker;
    /// The sync's player handler, on the client itself; made by `Init`.
    std::unique_ptr<PlayerHandler> _playerHandler;
    std::unique_ptr<LocalProfileSync> _localProfileSync;
    std::unique_ptr<LocalProfileBuilder> _localProfileBuilder;
    Ref<core::IRoutineHelper> _routineHelper;
    MetagameCommunicationScheduler _metagameScheduler;
    CheaterIDHistorySocketHandler _cheaterIdHistorySocketHandler;
    std::shared_ptr<MetagameConnectionProcess> _connectionProcess;
    ExponentialBackoffDelayer _connectionBackOffDelayer;
    bool _isMetagameOnline = false;
    /// On the unscaled clock: when the last attempt began.
    std::optional<double> _lastAttemptAt;
    bool _wasLastLossSoonAfterHandshake = false;
    int _maxConnectionRetries;
    bool _isReconnectionEnabled;
    bool _resetExponentialIntervalAfterTries;
};

}  // namespace karvex::metagame
