#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/metagame/connection/actions_buffer.h"
#include "game/metagame/connection/authentication.h"
#include "game/metagame/connection/backoff_delayer.h"
#include "game/metagame/connection/connecting_player.h"
#include "game/metagame/connection/scheduler.h"
#include "game/metagame/connection/socket_connector.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/handlers/cheater_id_history_handler.h"

namespace karvex::metagame {

class MetagameConnectionProcess;
struct ConnectionProcessInformation;

/// The game's one client of the game server. It retries failed attempts with a growing delay, reconnects after a loss,
/// and forces a reconnection when a critical route fails. Features hold one of its four interfaces.
class MetagameClient final : public Tracked,
                             public IMetagameConnection,
                             public IMetagameStatus,
                             public IMetagameCommunication,
                             public ICriticalCommunication {
public:
    /// Its delays and queues run as routines of the helper.
    MetagameClient(core::IRoutineHelper& routineHelper, IConnectingPlayer& player,
                   std::shared_ptr<net::IManagedSocketHandler> socket);
    ~MetagameClient() override;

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
    /// Its `Authenticated` signal tells of every answer to an authentication.
    Authentication& AuthenticationListenerRegister() { return _authentication; }
    /// As the last finished attempt heard it.
    const std::string& MetagameServerVersion() const { return _metagameServerVersion; }
    bool IsReconnectionEnabled() const { return _isReconnectionEnabled; }
    void SetIsReconnectionEnabled(bool enabled) { _isReconnectionEnabled = enabled; }

private:
    void StartConnectionProcess();
    void OnConnectionSucceed(const ConnectionProcessInformation& information);
    void OnConnectionFailed(ConnectFailReason reason, const ConnectionProcessInformation& information);
    void RetryOrGiveUp();
    /// After the attempts have given up, whatever asks for the server tries again.
    void RetryIfGivenUp();
    void OnSocketDisconnected();
    void OnCriticalRouteFail();

    Ref<IConnectingPlayer> _player;
    Authentication _authentication;
    CheaterIDHistorySocketHandler _cheaterIdHistorySocketHandler;
    MetagameSocketConnector _metagameSocketConnector;
    MetagameCommunicationScheduler _metagameScheduler;
    ExponentialBackoffDelayer _connectionBackOffDelayer;
    std::shared_ptr<MetagameConnectionProcess> _connectionProcess;
    MetagameAuthenticatedActionsBuffer _authenticatedActionsBuffer;
    std::string _metagameServerVersion;
    bool _isMetagameOnline = false;
    /// On the unscaled clock: when the last attempt began.
    std::optional<double> _lastAttemptAt;
    bool _wasLastLossSoonAfterHandshake = false;
    bool _hasGivenUp = false;
    int _maxConnectionRetries;
    bool _isReconnectionEnabled;
    bool _resetExponentialIntervalAfterTries;
};

}  // namespace karvex::metagame
