#include "framework/platform/metagame/metagame_connection.h"

#include "base/format.h"
#include "base/guard.h"
#include "framework/platform/core/platform_logger.h"

namespace karvex::platform::metagame {

namespace {

/// Tells the connection's own handler of a failed queued request, and leaves the queue to it.
class MetagameConnectionQueueServerErrorHandlerWrapper final : public IQueueServerErrorHandler {
public:
    explicit MetagameConnectionQueueServerErrorHandlerWrapper(
        std::shared_ptr<IMetagameConnectionQueueServerErrorHandler> handler)
        : _handler(std::move(handler)) {}

    void HandleQueuedRequestFailed(IMetagameRequest& request, const MetagameError& error) override {
        const QueuedRequestOptions* options = request.Options();
        _handler->HandleQueuedRequestFailure(
            {request.Identifier(), request.Route(), options ? *options : QueuedRequestOptions()},
            MetagameServerError(error));
    }

private:
    std::shared_ptr<IMetagameConnectionQueueServerErrorHandler> _handler;
};

constexpr const char* UnknownErrorCode = "TBD";

}  // namespace

MetagameClientOptions MetagameConnectionOptions::ToMetagameClientOptions() const {
    return {.Host = Host,
            .Port = Port,
            .HandshakeParameters = HandshakeParameters,
            .ConnectionRetries = ConnectionRetries,
            .EnableReconnect = IsAutomaticReconnectionEnabled,
            .CertificateName = CertificateName,
            .ConnectionTimeout = ConnectionTimeoutInSeconds};
}

// The threading is not kept: the engine's client answers, and the request handler completes its requests, on the
// main thread already, so nothing has to be moved there.
MetagameConnection::MetagameConnection(IPlatformAccountManagerInternal& accountManager, const PlatformDevice& device,
                                       IPlatformLogger* logger, IPlatformThreading& /*threading*/,
                                       MetagameConnectionOptions options)
    : _client(MetagameClientBuilder{options.ToMetagameClientOptions(), device}.Build()),
      _requests(std::make_unique<MetagameRequestHandler>(*_client, _factory)),
      _accountManager(&accountManager) {
    Setup(accountManager, logger, std::move(options));

    OnConnectedEvent.Subscribe(this, [this] {
        LogInfo(Format("MetagameConnection connected to host '{0}' on port '{1}'.", _options.Host, _options.Port));
    });
    OnDisconnectedEvent.Subscribe(this, [this](const std::optional<MetagameConnectionError>& error) {
        if (error) {
            LogInfo(Format("MetagameConnection disconnected from server due to error: {0}.", error->what()));
        } else {
            LogInfo("MetagameConnection disconnected from server.");
        }
    });
    OnKickedEvent.Subscribe(this, [this] { LogInfo("MetagameConnection kicked from server."); });
    OnReconnectedEvent.Subscribe(this, [this] { LogInfo("MetagameConnection reconnected to server."); });
    OnFailedToConnectEvent.Subscribe(this, [this](const MetagameConnectionError& error) {
        LogInfo(Format("MetagameConnection failed to connected due to error: {0}.", error.what()));
    });
}

void MetagameConnection::LogInfo(std::string_view message) const {
    // The platform has no logger when its remote logging could not be set up; the engine's log stands in.
    if (_logger) {
        _logger->LogInfo(message);
    } else {
        Log::Info(message);
    }
}

MetagameConnection::~MetagameConnection() {
    _client->Destroy();
}

void MetagameConnection::Setup(IPlatformAccountManagerInternal& accountManager, IPlatformLogger* logger,
                               MetagameConnectionOptions options) {
    if (options.CustomQueueServerErrorHandler) SetQueueServerErrorHandler(options.CustomQueueServerErrorHandler);
    _accountManager = &accountManager;
    _logger = logger;
    _options = std::move(options);
    SetupStatusHandler();
}

void MetagameConnection::SetupStatusHandler() {
    _client->SetStatusHandler(this);
}

void MetagameConnection::SetQueueServerErrorHandler(
    std::shared_ptr<IMetagameConnectionQueueServerErrorHandler> handler) {
    _customErrorHandler = handler;
    _requests->SetQueueServerErrorHandler(
        handler ? std::make_shared<MetagameConnectionQueueServerErrorHandlerWrapper>(std::move(handler)) : nullptr);
}

ResultTask<void> MetagameConnection::Connect() {
    auto result = std::make_shared<core::ActionTask<void>>();
    const auto fail = [this, result](const std::string& message) {
        const MetagameConnectionError error(UnknownErrorCode, message);
        OnFailedToConnectEvent(error);
        result->Throw(error);
    };
    switch (_accountManager->Status()) {
        case AuthenticationStatus::Unauthenticated:
            fail("Could not connect to Metagame server because client is not authenticated.");
            break;
        case AuthenticationStatus::Authenticating: WaitForAuthentication(result, fail); break;
        case AuthenticationStatus::Authenticated: ConnectSignedIn(result); break;
    }
    return result;
}

void MetagameConnection::WaitForAuthentication(const ResultTask<void>& result,
                                               std::function<void(const std::string&)> fail) {
    // Both handlers go as soon as one of them has run.
    auto done = std::make_shared<std::pair<Subscription, Subscription>>();
    const auto stopWaiting = [this, done] {
        _accountManager->OnAuthenticated.Unsubscribe(done->first);
        _accountManager->OnFailedToAuthenticate.Unsubscribe(done->second);
    };
    done->first = _accountManager->OnAuthenticated.Subscribe(Guard(this, [this, result, stopWaiting] {
        stopWaiting();
        ConnectSignedIn(result);
    }));
    done->second = _accountManager->OnFailedToAuthenticate.Subscribe(
        Guard(this, [fail, stopWaiting](const IPlatformAccountError&) {
            stopWaiting();
            fail("Could not connect to Metagame server because authentication failed.");
        }));
}

void MetagameConnection::ConnectSignedIn(const ResultTask<void>& result) {
    auto done = std::make_shared<std::pair<Subscription, Subscription>>();
    const auto stopWaiting = [this, done] {
        OnConnectedEvent.Unsubscribe(done->first);
        OnFailedToConnectEvent.Unsubscribe(done->second);
    };
    done->first = OnConnectedEvent.Subscribe([result, stopWaiting] {
        stopWaiting();
        result->Complete();
    });
    done->second = OnFailedToConnectEvent.Subscribe([result, stopWaiting](const MetagameConnectionError& error) {
        stopWaiting();
        result->Throw(error);
    });
    _client->SetAccount(_accountManager->Account());
    _client->Connect();
}

void MetagameConnection::Disconnect(bool isForceful) {
    isForceful ? _client->ForceDisconnect() : _client->Disconnect();
}

MetagameConnectionError MetagameConnection::ConnectionError(const std::optional<net::NetworkError>& error) {
    return error ? MetagameConnectionError(error->Error, error->Description)
                 : MetagameConnectionError(UnknownErrorCode, "");
}

// What was asked while there was no connection leaves now: the head of the queue and the independent requests.
// Those out when a connection closes have failed with it, so none goes twice.
void MetagameConnection::OnConnected(MetagameClient&) {
    _requests->ResumeRequests();
    OnConnectedEvent();
}

void MetagameConnection::OnFailedToConnect(MetagameClient&, const std::optional<net::NetworkError>& error) {
    OnFailedToConnectEvent(ConnectionError(error));
}

void MetagameConnection::OnReconnected(MetagameClient&) {
    _requests->ResumeRequests();
    OnReconnectedEvent();
}

void MetagameConnection::OnDisconnected(MetagameClient&, const std::optional<net::NetworkError>& error) {
    OnDisconnectedEvent(error ? std::optional(ConnectionError(error)) : std::nullopt);
}

void MetagameConnection::OnKicked(MetagameClient&) {
    OnKickedEvent();
}

}  // namespace karvex::platform::metagame
