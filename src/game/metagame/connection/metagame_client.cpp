#include "game/metagame/connection/metagame_client.h"

#include "base/guard.h"
#include "base/guid.h"
#include "base/log.h"
#include "engine/device/device.h"
#include "engine/scene/time.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/metagame/connection/connection_process.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/core/metagame_config.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/metagame/profile/local_profile_sync.h"
#include "game/metagame/profile/player_holder.h"

namespace karvex::metagame {
namespace {

std::string InternetReachability() {
    return std::string(EnumName(Device::NetworkReachability()));
}

constexpr float BackOffBase = 2;
constexpr float BackOffMultiplier = 1;
/// A connection lost sooner than this after its handshake is as good as a failed attempt.
constexpr double StableConnectionSeconds = 30;

}  // namespace

MetagameClient::MetagameClient(core::IRoutineHelper& routineHelper, MetagamePlayerHolder& metagamePlayerHolder,
                               std::shared_ptr<net::IManagedSocketHandler> socketHandler)
    : MetagameClient(routineHelper, std::make_unique<MetagamePlayer>(metagamePlayerHolder), std::move(socketHandler)) {}

// The parts are built in the order of their declaration, which is the order of the client's fields; none of them
// reaches another while it is built, so that order and the order of the set-up's steps come to the same.
MetagameClient::MetagameClient(core::IRoutineHelper& routineHelper, std::unique_ptr<MetagamePlayer> metagamePlayer,
                               std::shared_ptr<net::IManagedSocketHandler> socketHandler)
    : _metagameSocketConnector(socketHandler),
      _metagamePlayer(std::move(metagamePlayer)),
      _authentication(*socketHandler),
      _routineHelper(&routineHelper),
      _metagameScheduler(*socketHandler, routineHelper),
      _cheaterIdHistorySocketHandler(*socketHandler),
      _connectionBackOffDelayer(routineHelper, BackOffBase, BackOffMultiplier),
      _maxConnectionRetries(MetagameConfig::Get().MaxConnectionTries),
      _isReconnectionEnabled(MetagameConfig::Get().EnableReconnect),
      _resetExponentialIntervalAfterTries(MetagameConfig::Get().ResetExponentialIntervalAfterTries) {
    _metagameSocketConnector.Disconnected.Subscribe(this, &MetagameClient::OnSocketDisconnected);
    _metagameScheduler.CriticalRouteFail.Subscribe(this, &MetagameClient::OnCriticalRouteFail);
}

void MetagameClient::Init() {
    PlayerSyncHandler playerSyncHandler(_metagameScheduler);
    ItemSyncHandler itemSyncHandler(_metagameScheduler);
    _playerHandler = std::make_unique<PlayerHandler>(*this);
    SetLocalProfileSync(std::make_unique<LocalProfileSync>(
        App::User(), App::Store(), App::GearManager(), App::ModManager(), std::move(playerSyncHandler),
        std::move(itemSyncHandler), *_routineHelper, *_metagamePlayer, *_playerHandler));
    _localProfileBuilder =
        std::make_unique<LocalProfileBuilder>(App::User(), App::Store(), App::GearManager(), App::ModManager());
}

void MetagameClient::SetLocalProfileSync(std::unique_ptr<LocalProfileSync> localProfileSync) {
    _localProfileSync = std::move(localProfileSync);
}

MetagameClient::~MetagameClient() {
    // The requests that disposing of the socket fails must not set off another attempt.
    ExpireReferences();
    _metagameScheduler.ExpireReferences();
    _authentication.ExpireReferences();
    _cheaterIdHistorySocketHandler.ExpireReferences();
}

void MetagameClient::Connect() {
    if (IsConnected() || (_connectionProcess && _connectionProcess->IsProcessing())) return;
    _connectionBackOffDelayer.StopAndReset();
    StartConnectionProcess();
}

void MetagameClient::Disconnect() {
    _metagameSocketConnector.ForceDisconnect();
}

void MetagameClient::ExecuteOnConnect(std::function<void()> action) {
    if (IsConnected()) return action();
    _authenticatedActionsBuffer.BufferAction(std::move(action));
}

bool MetagameClient::IsConnected() const {
    return _isMetagameOnline && _metagameSocketConnector.IsConnected();
}

void MetagameClient::SendNotify(const std::string& route, const JsonValue& payload) {
    _metagameScheduler.SendNotify(route, payload);
}

void MetagameClient::SendRequest(const std::string& route, const JsonValue& payload, ResponseHandler responseHandler) {
    _metagameScheduler.SendRequest(route, payload, std::move(responseHandler));
}

void MetagameClient::SendRequestParallel(const std::string& route, const JsonValue& payload,
                                         ResponseHandler responseHandler) {
    _metagameScheduler.SendRequestParallel(route, payload, std::move(responseHandler));
}

Subscription MetagameClient::RegisterPushListener(const std::string& route, ResponseHandler responseHandler) {
    return _metagameSocketConnector.SocketHandler().RegisterPushListener(route, std::move(responseHandler));
}

void MetagameClient::DeregisterPushListener(const std::string& route, Subscription listener) {
    _metagameSocketConnector.SocketHandler().DeregisterPushListener(route, listener);
}

void MetagameClient::ReportUserIDChange(std::function<void(const std::string&)> callbackSuccess,
                                        std::function<void()> callbackFail) {
    const std::string newId = Guid::New().ToString("N");
    _cheaterIdHistorySocketHandler.ReportUserIDChange(newId, Guard(this, [=](bool success) {
                                                          if (success && callbackSuccess) callbackSuccess(newId);
                                                          if (!success && callbackFail) callbackFail();
                                                      }));
}

void MetagameClient::SyncLocalProfileOfCurrentPlayer() {
    _localProfileSync->SyncLocalProfile(App::UserId(), {});
}

void MetagameClient::StartConnectionProcess() {
    _connectionProcess = std::make_shared<MetagameConnectionProcess>(
        _metagameSocketConnector, *_metagamePlayer, _authentication, _localProfileBuilder.get(), *_localProfileSync,
        _cloudSaveStateChecker, Guard(this, &MetagameClient::OnConnectionSucceed),
        Guard(this, &MetagameClient::OnConnectionFailed));
    _connectionBackOffDelayer.ActionWithExponentialBackoff(Guard(this, [this] {
        analytics::Analytics::MetagameAnalytics().ConnectionProcessStarted(
            InternetReachability(), _connectionBackOffDelayer.TryCount(), _maxConnectionRetries);
        _lastAttemptAt = Time::UnscaledTimeAsDouble();
        _connectionProcess->StartProcess();
    }));
}

void MetagameClient::OnConnectionSucceed(const ConnectionProcessInformation& information) {
    analytics::Analytics::MetagameAnalytics().ConnectionProcessSucceeded(
        InternetReachability(), _connectionBackOffDelayer.TryCount(), information.MetagameServerVersion);
    _metagameServerVersion = information.MetagameServerVersion;
    _isMetagameOnline = true;
    _metagameScheduler.StartProcessQueueRoutine();
    _authenticatedActionsBuffer.ExecuteActions();
    Connected();
}

void MetagameClient::OnConnectionFailed(ConnectFailReason reason, const ConnectionProcessInformation& information) {
    _metagameServerVersion = information.MetagameServerVersion;
    ConnectionProcessFailed();

    MetagameAnalytics& analytics = analytics::Analytics::MetagameAnalytics();
    if (reason == ConnectFailReason::Cheater) analytics.CheaterDetected(information.IsBanPermanent);
    analytics.ConnectionProcessFailed(InternetReachability(), _connectionBackOffDelayer.TryCount(),
                                      _metagameServerVersion, EnumName(reason));

    switch (reason) {
        case ConnectFailReason::Cheater:
            return PlayerIsTaggedAsCheater({.IsBanPermanent = information.IsBanPermanent,
                                            .BanExpirationDate = information.BanExpirationDate,
                                            .BanReason = information.BanReason});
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
        // Given up: requests made from now on are answered as offline, and only a call to Connect tries again (a
        // resume, a screen that needs the server, the blocked-operation dialog or the connection guard's retry).
        analytics::Analytics::MetagameAnalytics().ConnectionGaveUp(_connectionBackOffDelayer.TryCount());
    }
}

void MetagameClient::OnSocketDisconnected() {
    _metagameScheduler.StopProcessingQueueRoutine();
    _isMetagameOnline = false;
    const bool isLossSoonAfterAttempt =
        _lastAttemptAt && Time::UnscaledTimeAsDouble() - *_lastAttemptAt < StableConnectionSeconds;
    // One loss can be told twice (a kick, then the closed socket): an attempt still waiting to begin has nothing under
    // way to drop.
    if (_connectionProcess && !_connectionBackOffDelayer.IsWaiting()) _connectionProcess->Invalidate();
    if (_isReconnectionEnabled) {
        // The first reconnection is at once. A server that takes the handshake and then closes, kicks or sends what
        // cannot be read would have it again at once, without end: a second such loss in a row backs off, and in
        // the end gives up, as failed attempts do.
        if (!isLossSoonAfterAttempt || !_wasLastLossSoonAfterHandshake) {
            Connect();
        } else if (!_connectionBackOffDelayer.IsWaiting()) {
            RetryOrGiveUp();
        }
    }
    _wasLastLossSoonAfterHandshake = isLossSoonAfterAttempt;
    Disconnected();
}

void MetagameClient::OnCriticalRouteFail() {
    CriticalRouteFailed();
    _metagameScheduler.ClearQueues();
    Disconnect();
}

}  // namespace karvex::metagame
