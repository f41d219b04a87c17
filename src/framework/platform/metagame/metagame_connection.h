#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/signal.h"
#include "framework/platform/account/account_manager.h"
#include "framework/platform/metagame/request_queue.h"

namespace karvex::platform {
class IPlatformLogger;
class IPlatformThreading;
}  // namespace karvex::platform

namespace karvex::platform::metagame {

/// Hears each failed queued request in place of the usual handling, which then leaves the queue alone.
class IMetagameConnectionQueueServerErrorHandler {
public:
    virtual ~IMetagameConnectionQueueServerErrorHandler() = default;
    virtual void HandleQueuedRequestFailure(const QueuedRequestMetadata& request, const MetagameServerError& error) = 0;
};

struct MetagameConnectionOptions {
    std::string Host;
    std::uint16_t Port = 0;
    std::shared_ptr<IMetagameConnectionQueueServerErrorHandler> CustomQueueServerErrorHandler;
    std::map<std::string, std::string> HandshakeParameters;
    std::optional<std::string> CertificateName;
    int ConnectionRetries = 0;
    double ConnectionTimeoutInSeconds = 4;
    bool IsAutomaticReconnectionEnabled = true;

    MetagameClientOptions ToMetagameClientOptions() const;
};

/// An awaited outcome: the value, or else the exception.
template <class T>
using ResultTask = std::shared_ptr<core::ActionTask<T>>;

/// The platform layer's connection to its metagame server: signs in through the platform account, reports how the
/// connection goes, and sends typed requests on or off the queue. The game itself talks to its server through its
/// own metagame client; this one serves the platform's own services.
/// Its requests and subscriptions are templates of the record types, which an interface cannot declare, so it is
/// reached as itself rather than through an interface of the platform's; of the client's status calls it is the
/// handler. The device comes as the values its handshake sends, as the client's builder takes them.
class MetagameConnection final : public Tracked, public IMetagameClientStatusHandler {
public:
    /// The logger may be absent, and must outlive the connection.
    MetagameConnection(IPlatformAccountManagerInternal& accountManager, const PlatformDevice& device,
                       IPlatformLogger* logger, IPlatformThreading& threading, MetagameConnectionOptions options);
    ~MetagameConnection() override;

    /// Configures the connection once more, as at its creation.
    void Setup(IPlatformAccountManagerInternal& accountManager, IPlatformLogger* logger,
               MetagameConnectionOptions options);

    Signal<> OnConnectedEvent;
    Signal<> OnReconnectedEvent;
    Signal<> OnKickedEvent;
    /// None for a connection closed in good order.
    Signal<const std::optional<MetagameConnectionError>&> OnDisconnectedEvent;
    Signal<const MetagameConnectionError&> OnFailedToConnectEvent;

    bool IsConnected() const { return _client->IsConnected(); }
    /// Fails with MetagameConnectionError when the player is not signed in or the server cannot be reached.
    ResultTask<void> Connect();
    /// Only a forceful disconnection is reported.
    void Disconnect(bool isForceful);

    /// Sends the request at once, beside the queue. Fails with MetagameServerError.
    template <class Response, class Parameters>
    ResultTask<Response> Request(const std::string& route, Parameters parameters) {
        auto awaitable =
            _requests->RequestOffQueue<Response>(route, [parameters] { return ToParametersJson(parameters); });
        return ToResult<Response>(awaitable);
    }

    /// Sends the request when those queued before it have been answered.
    template <class Response>
    std::pair<QueuedRequestMetadata, ResultTask<Response>> QueueRequest(const std::string& route,
                                                                        RequestParameters parameters,
                                                                        QueuedRequestOptions options = {}) {
        auto awaitable = _requests->Request<Response>(route, std::move(parameters), options);
        return {QueuedRequestMetadata{_factory.LastIdentifier(), route, options}, ToResult<Response>(awaitable)};
    }
    void CancelQueuedRequest(int identifier) { _requests->CancelRequest(identifier); }

    IMetagameConnectionQueueServerErrorHandler* QueueServerErrorHandler() const { return _customErrorHandler.get(); }
    /// Null puts back the usual handling.
    void SetQueueServerErrorHandler(std::shared_ptr<IMetagameConnectionQueueServerErrorHandler> handler);

    template <class Push>
    void Subscribe(const std::string& route, std::function<void(const Push&)> callback) {
        _client->Subscribe<Push>(route, std::move(callback));
    }
    void ClearRouteSubscriptions(const std::string& route) { _client->Unsubscribe(route); }
    /// Also stops reporting how the connection goes.
    void ClearAllSubscriptions() { _client->ClearCallbacks(); }

    MetagameClient& Client() { return *_client; }
    MetagameRequestHandler& Requests() { return *_requests; }

    void OnConnected(MetagameClient& client) override;
    void OnFailedToConnect(MetagameClient& client, const std::optional<net::NetworkError>& error) override;
    void OnReconnected(MetagameClient& client) override;
    void OnDisconnected(MetagameClient& client, const std::optional<net::NetworkError>& error) override;
    void OnKicked(MetagameClient& client) override;

private:
    template <class T>
    static JsonValue ToParametersJson(const T& parameters) {
        if constexpr (std::is_same_v<T, JsonValue>) {
            return parameters;
        } else {
            return ToJson(parameters);
        }
    }

    template <class Response>
    static ResultTask<Response> ToResult(const typename MetagameTaskRequest<Response>::Awaitable& awaitable) {
        auto result = std::make_shared<core::ActionTask<Response>>();
        awaitable->OnFinished([result](core::Task& finished) {
            const auto& task = static_cast<core::ActionTask<RequestOutcome<Response>>&>(finished);
            if (task.IsCancelled()) return result->Cancel();
            if (task.IsFaulted()) return result->Throw(task.Exception());
            const RequestOutcome<Response>& outcome = task.Result();
            if (outcome.error) return result->Throw(MetagameServerError(*outcome.error));
            result->Complete(outcome.response);
        });
        return result;
    }

    void SetupStatusHandler();
    void LogInfo(std::string_view message) const;
    void WaitForAuthentication(const ResultTask<void>& result, std::function<void(const std::string&)> fail);
    void ConnectSignedIn(const ResultTask<void>& result);
    static MetagameConnectionError ConnectionError(const std::optional<net::NetworkError>& error);

    std::unique_ptr<MetagameClient> _client;
    /// Held here for the request handler, which numbers its requests with it and keeps only a reference.
    MetagameRequestFactory _factory;
    std::unique_ptr<MetagameRequestHandler> _requests;
    std::shared_ptr<IMetagameConnectionQueueServerErrorHandler> _customErrorHandler;
    IPlatformAccountManagerInternal* _accountManager;
    IPlatformLogger* _logger = nullptr;
    MetagameConnectionOptions _options;
};

}  // namespace karvex::platform::metagame
