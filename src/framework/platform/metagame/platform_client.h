#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/fields.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/tasks/task.h"
#include "framework/platform/account/player_account.h"
#include "framework/platform/metagame/metagame_client.h"
#include "framework/platform/metagame/metagame_error.h"
#include "framework/platform/metagame/snake_case.h"

namespace karvex::net {
class PelornClient;
}

namespace karvex::platform {
class IPlatformDeviceInfo;
class IPlatformIdentification;
}  // namespace karvex::platform

namespace karvex::platform::metagame {

class MetagameClient;

/// Hears how the platform client's connection goes, on the main thread.
class IMetagameClientStatusHandler {
public:
    virtual ~IMetagameClientStatusHandler() = default;
    virtual void OnConnected(MetagameClient& client) = 0;
    virtual void OnFailedToConnect(MetagameClient& client, const std::optional<net::NetworkError>& error) = 0;
    virtual void OnReconnected(MetagameClient& client) = 0;
    /// Without an error when the connection was closed in good order.
    virtual void OnDisconnected(MetagameClient& client, const std::optional<net::NetworkError>& error) = 0;
    virtual void OnKicked(MetagameClient& client) = 0;
};

/// A status handler that does nothing. Its `Disconnected` event may be subscribed to, and is never raised.
class NullMetagameClientStatusHandler final : public IMetagameClientStatusHandler {
public:
    void OnConnected(MetagameClient&) override {}
    void OnFailedToConnect(MetagameClient&, const std::optional<net::NetworkError>&) override {}
    void OnReconnected(MetagameClient&) override {}
    void OnDisconnected(MetagameClient&, const std::optional<net::NetworkError>&) override {}
    void OnKicked(MetagameClient&) override {}

    Signal<MetagameClient&, const std::optional<net::NetworkError>&> Disconnected;
};

/// What the request queue needs of a client.
class IMetagameClient {
public:
    using ResponseHandler = std::function<void(const JsonValue&)>;
    using FailureHandler = std::function<void(const MetagameError&)>;

    virtual ~IMetagameClient() = default;
    /// Exactly one of the two handlers runs, on the main thread, at once when the request cannot leave.
    virtual void Request(const std::string& route, const JsonValue& parameters, ResponseHandler onResponse,
                         FailureHandler onFailure) = 0;
    virtual bool IsConnected() const = 0;
    /// Disconnects so that the status handler hears of it.
    virtual void ForceDisconnect() = 0;
};

/// The client's options: a plain record, as nothing else provides them. The platform options are not carried along,
/// as the client reads nothing of them.
struct MetagameClientOptions {
    std::string Host = "localhost";
    std::uint16_t Port = 3250;
    std::map<std::string, std::string> HandshakeParameters;
    /// Failed attempts that are made again at once.
    int ConnectionRetries = 0;
    /// Reconnects after a connection that the server or the network ended.
    bool EnableReconnect = true;
    /// A PEM file of trusted authorities; with one, the client speaks TLS.
    std::optional<std::string> CertificateName;
    double ConnectionTimeout = 4;
};

/// What the client tells the server about the device.
struct PlatformDevice {
    std::string DeviceId;
    std::string BundleId;
    std::string Model;
    std::string LanguageCode;
    std::string SystemVersion;
    std::string CountryCode;

    static PlatformDevice Of(const IPlatformDeviceInfo& deviceInfo, const IPlatformIdentification& identification);
};

/// What an awaited request ends with: the answer, or the error and a default answer.
template <class Response>
struct RequestOutcome {
    Response response{};
    std::optional<MetagameError> error;
};

/// Code and message of an answer that does not read as the expected record.
inline const MetagameError UnreadableResponse{"GZK-LIB-INT", "Unreadable response", {}};

/// The platform layer's own client of a metagame server: one connection, retried at once as often as the options
/// say, with request and answer records written with snake_case names.
/// Its typed requests and subscriptions are templates of the record types, which no interface can declare; so it
/// offers its users two interfaces of what they call without a type: the request queue's (the untyped request, the
/// connection state and the forced disconnection) and the platform services' (the push subscriptions). Its log is the
/// engine's, so it holds no logger; the host, port and retries stay in its options record.
class MetagameClient final : public Tracked, public IMetagameClient, public platform::IMetagameClient {
public:
    MetagameClient(MetagameClientOptions options, const PlatformDevice& device);
    ~MetagameClient() override;

    IMetagameClientStatusHandler& StatusHandler() const { return *_statusHandler; }
    /// Null puts back the handler that ignores everything. A handler must outlive the client or be replaced.
    void SetStatusHandler(IMetagameClientStatusHandler* handler);

    void Request(const std::string& route, const JsonValue& parameters, ResponseHandler onResponse,
                 FailureHandler onFailure) override;

    /// A typed request; an answer that cannot be read as a `Response` fails with `UnreadableResponse`.
    template <class Response, class Parameters>
    void Request(const std::string& route, const Parameters& parameters, std::function<void(const Response&)> success,
                 std::function<void(const MetagameError&)> failure) {
        Request(
            route, WriteParameters(parameters),
            [success, failure](const JsonValue& body) {
                const std::optional<Response> response = ReadResponse<Response>(body);
                if (!response) {
                    if (failure) failure(UnreadableResponse);
                } else if (success) {
                    success(*response);
                }
            },
            failure);
    }

    /// The same, awaited.
    template <class Response, class Parameters>
    std::shared_ptr<core::ActionTask<RequestOutcome<Response>>> Request(const std::string& route,
                                                                        const Parameters& parameters) {
        auto task = std::make_shared<core::ActionTask<RequestOutcome<Response>>>();
        Request<Response>(route, parameters, std::function<void(const Response&)>([task](const Response& response) {
                              if (!task->IsFinished()) task->Complete(RequestOutcome<Response>{response, std::nullopt});
                          }),
                          std::function<void(const MetagameError&)>([task](const MetagameError& error) {
                              if (!task->IsFinished()) task->Complete(RequestOutcome<Response>{Response{}, error});
                          }));
        return task;
    }

    /// Pushes on the route, as JSON with the server's names.
    void Subscribe(const std::string& route, ResponseHandler handler) override;
    template <class Push>
    void Subscribe(const std::string& route, std::function<void(const Push&)> handler) {
        Subscribe(route, ResponseHandler([handler](const JsonValue& body) {
                      if (const std::optional<Push> push = ReadResponse<Push>(body)) handler(*push);
                  }));
    }
    /// Removes every handler of the route.
    void Unsubscribe(const std::string& route) override;

    bool IsConnected() const override;
    bool IsDisconnected() const { return !IsConnected(); }

    /// Makes up to `ConnectionRetries` + 1 attempts, one after another; the status handler hears how they end.
    void Connect();
    /// The same, and a success is heard as `OnReconnected`.
    void Reconnect();
    /// Disconnects without a word to the status handler.
    void Disconnect();
    void ForceDisconnect() override;
    /// Puts back the status handler that ignores everything.
    void ClearCallbacks();
    /// Ends the client: the connection closes and waiting requests fail.
    void Destroy();

    /// Absent until set.
    const IPlayerAccount* Account() const { return _account ? &*_account : nullptr; }
    /// The client keeps a copy of the account; nothing leaves it without one.
    void SetAccount(const IPlayerAccount* account);
    /// What the next attempt sends with its handshake.
    const std::map<std::string, std::string>& HandshakeParameters() const { return _handshakeParameters; }

    template <class Parameters>
    static JsonValue WriteParameters(const Parameters& parameters) {
        if constexpr (std::is_same_v<Parameters, JsonValue>) {
            return WithSnakeCaseNames(parameters);
        } else {
            return WithSnakeCaseNames(ToJson(parameters));
        }
    }

    template <class Response>
    static std::optional<Response> ReadResponse(const JsonValue& body) {
        if constexpr (std::is_same_v<Response, JsonValue>) {
            return body;
        } else {
            Response response{};
            if (!ReadJson(WithNamesOf(body, ToJson(Response{})), response)) return std::nullopt;
            return response;
        }
    }

private:
    enum class Attempt { None, Connect, Reconnect };

    void RefreshAccountParameters();
    void ConnectInternal();
    void ReconnectInternal();
    void SendConnect();
    /// The framework client's error, with whatever text metadata it carries.
    static MetagameError CreateMetagameError(const net::PelornError& error);
    void OnNetworkState(net::PelornNetWorkState state, const std::optional<net::NetworkError>& error);
    void OnPush(const std::string& route, const JsonValue& body);

    MetagameClientOptions _options;
    /// Made at construction and let go by Destroy; a disconnection or the destructor after Destroy finds none.
    std::shared_ptr<net::PelornClient> _client;
    int _remainingAttempts = 0;
    std::map<std::string, std::string> _handshakeParameters;
    std::optional<PlayerAccount> _account;
    NullMetagameClientStatusHandler _nullStatusHandler;
    IMetagameClientStatusHandler* _statusHandler = &_nullStatusHandler;
    Attempt _listening = Attempt::None;
    std::map<std::string, std::vector<ResponseHandler>> _routeHandlers;
};

/// Makes the platform's metagame client from its options and what it tells the server about the device.
/// The engine's framework client delivers its callbacks on the main thread by itself, so there is no binding or queue
/// dispatcher to make and hand on, and its log is the engine's, so no logger is given either. Of the device info and
/// the identification it takes only the six values that the handshake sends, which the platform's build reads from
/// its own two (`PlatformDevice::Of`).
struct MetagameClientBuilder {
    MetagameClientOptions ClientOptions;
    PlatformDevice Device;

    std::unique_ptr<MetagameClient> Build() const;
};

}  // namespace karvex::platform::metagame
