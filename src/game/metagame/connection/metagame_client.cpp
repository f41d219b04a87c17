#include "game/metagame/connection/metagame_client.h"

#include "base/guard.h"
#include "base/guid.h"
#include "base/log.h"
#include "game/metagame/connection/connection_process.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/core/metagame_config.h"

namespace karvex::metagame {
namespace {

constexpr float BackOffBase = 2;
constexpr float BackOffMultiplier = 1;

}  // namespace

MetagameClient::MetagameClient(Component& routineHost, IConnectingPlayer& player,
                               std::shared_ptr<net::IManagedSocketHandler> socket)
    : _socket(std::move(socket)),
      _player(&player),
      _authentication(*_socket),
      _scheduler(*_socket, routineHost),
      _connectionBackOffDelayer(routineHost, BackOffBase, BackOffMultiplier),
      _maxConnectionRetries(MetagameConfig::Get().MaxConnectionTries),
      _isReconnectionEnabled(MetagameConfig::Get().EnableReconnect),
      _resetExponentialIntervalAfterTries(MetagameConfig::Get().ResetExponentialIntervalAfterTries) {
    _socket->EventDisconnected.Subscribe(this, &MetagameClient::OnSocketDisconnected);
    _scheduler.CriticalRouteFail.Subscribe(this, &MetagameClient::OnCriticalRouteFail);
}

MetagameClient::~MetagameClient() {
    // The requests that disposing fails must not set off another attempt.
    ExpireReferences();
    _scheduler.ExpireReferences();
    _authentication.ExpireReferences();
    _socket->Dispose();
}

void MetagameClient::Connect() {
    if (IsConnected() || (_connectionProcess && _connectionProcess->IsProcessing())) return;
    _connectionBackOffDelayer.StopAndReset();
    StartConnectionProcess();
}

void MetagameClient::Disconnect() {
    if (_socket->IsConnected()) _socket->Disconnect(net::DisconnectionOrigin::CriticalRouteFailed);
}

void MetagameClient::ExecuteOnConnect(std::function<void()> action) {
    if (IsConnected()) return action();
    _authenticatedActionsBuffer.BufferAction(std::move(action));
}

bool MetagameClient::IsConnected() const {
    return _isMetagameOnline && _socket->IsConnected();
}

void MetagameClient::SendNotify(const std::string& route, const JsonValue& payload) {
    _scheduler.SendNotify(route, payload);
}

void MetagameClient::SendRequest(const std::string& route, const JsonValue& payload, ResponseHandler responseHandler) {
    _scheduler.SendRequest(route, payload, std::move(responseHandler));
}

void MetagameClient::SendRequestParallel(const std::string& route, const JsonValue& payload,
                                         ResponseHandler responseHandler) {
    _socket->SendRequest(route, payload, responseHandler ? Guard(this, std::move(responseHandler)) : ResponseHandler());
}

Subscription MetagameClient::RegisterPushListener(const std::string& route, ResponseHandler responseHandler) {
    return _socket->RegisterPushListener(route, std::move(responseHandler));
}

void MetagameClient::DeregisterPushListener(const std::string& route, Subscription listener) {
    _socket->DeregisterPushListener(route, listener);
}

void MetagameClient::ReportUserIDChange(std::function<void(const std::string&)> callbackSuccess,
                                        std::function<void()> callbackFail) {
    const std::optional<Guid> oldId = Guid::TryParse(_player->UserIdWithDashes());
    const Guid newId = Guid::New();
    const auto report = [=](bool success) {
        if (success && callbackSuccess) callbackSuccess(newId.ToString("N"));
        if (!success && callbackFail) callbackFail();
    };
    if (!oldId) return report(false);

    // Beside the queue, which stays blocked for a player whom the server refuses.
    const JsonValue change = JsonValue::Object({{"oldUserID", oldId->ToString()}, {"newUserID", newId.ToString()}});
    HandlerSender(*this, "historyIDCheaterHandler").SendCommandParallel("reportUserIDChange", change, report);
}

void MetagameClient::SyncLocalProfileOfCurrentPlayer() {
    _player->SyncLocalProfile(_player->UserIdWithDashes(), {});
}

void MetagameClient::StartConnectionProcess() {
    _connectionProcess = std::make_shared<MetagameConnectionProcess>(*_socket, *_player, _authentication,
                                                                     Guard(this, &MetagameClient::OnConnectionSucceed),
                                                                     Guard(this, &MetagameClient::OnConnectionFailed));
    _connectionBackOffDelayer.ActionWithExponentialBackoff(Guard(this, [this] {
        MetagameAnalytics::Instance().ConnectionProcessStarted(_connectionBackOffDelayer.TryCount(),
                                                               _maxConnectionRetries);
        _connectionProcess->StartProcess();
    }));
}

void MetagameClient::OnConnectionSucceed(const ConnectionProcessInformation& information) {
    _metagameServerVersion = information.MetagameServerVersion;
    MetagameAnalytics::Instance().ConnectionProcessSucceeded(_connectionBackOffDelayer.TryCount(),
                                                             _metagameServerVersion);
    _isMetagameOnline = true;
    _scheduler.StartProcessQueueRoutine();
    _authenticatedActionsBuffer.ExecuteActions();
    Connected();
}

void MetagameClient::OnConnectionFailed(ConnectFailReason reason, const ConnectionProcessInformation& information) {
    _metagameServerVersion = information.MetagameServerVersion;
    ConnectionProcessFailed();

    MetagameAnalytics& analytics = MetagameAnalytics::Instance();
    if (reason == ConnectFailReason::Cheater) analytics.CheaterDetected(information.Ban.IsBanPermanent);
    analytics.ConnectionProcessFailed(_connectionBackOffDelayer.TryCount(), _metagameServerVersion, EnumName(reason));

    switch (reason) {
        case ConnectFailReason::Cheater: return PlayerIsTaggedAsCheater(information.Ban);
        case ConnectFailReason::AttemptingToMigrate: return PlayerIsAttemptingToMigrate();
        case ConnectFailReason::Default:
        case ConnectFailReason::CloudSaveState: return RetryOrGiveUp();
    }
}

void MetagameClient::RetryOrGiveUp() {
    if (_connectionBackOffDelayer.TryCount() < _maxConnectionRetries) {
        StartConnectionProcess();
    } else if (_resetExponentialIntervalAfterTries) {
        Connect();
    } else {
        MetagameAnalytics::Instance().ConnectionGaveUp(_connectionBackOffDelayer.TryCount());
    }
}

void MetagameClient::OnSocketDisconnected() {
    _scheduler.StopProcessingQueueRoutine();
    _isMetagameOnline = false;
    if (_connectionProcess) _connectionProcess->Invalidate();
    if (_isReconnectionEnabled) Connect();
    Disconnected();
}

void MetagameClient::OnCriticalRouteFail() {
    CriticalRouteFailed();
    _scheduler.ClearQueues();
    Disconnect();
}

}  // namespace karvex::metagame
