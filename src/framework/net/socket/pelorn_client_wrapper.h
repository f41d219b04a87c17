#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/tracked.h"
#include "framework/net/socket/socket_handler.h"

namespace karvex::net {

class PelornClient;

/// The game's socket to one server: a fresh client for each attempt, and push listeners that outlast them.
class PelornClientWrapper final : public Tracked, public IManagedSocketHandler {
public:
    static constexpr double RequestTimeout = 10;

    /// `url` is "host:port". TLS is on exactly when a file of trusted certificates is given: a path, as the client
    /// reads the file itself rather than finding it by name in a bundle of the application.
    PelornClientWrapper(std::string url, std::optional<std::string> certificatePath);
    /// Disposes, as `Dispose` does.
    ~PelornClientWrapper() override;

    /// The socket cannot reach the game's analytics from here; the connectors factory hands these two to them.
    /// For analytics: someone asked for a disconnection, in that state.
    Signal<DisconnectionOrigin, PelornNetWorkState> DisconnectionStarted;
    /// For analytics, just before `EventDisconnected`; the flag tells whether an attempt was under way.
    Signal<DisconnectReason, const std::optional<NetworkError>&, bool> ConnectionLost;

    Signal<>& EventDisconnected() override { return _eventDisconnected; }
    Signal<>& EventConnected() override { return _eventConnected; }
    bool IsConnected() const override;
    /// An address that is not "host:port" fails the attempt at once.
    void Connect(std::function<void(ConnectionResult)> onFinished) override;
    void Disconnect(DisconnectionOrigin origin) override;
    void Dispose() override;

    void SendNotify(const std::string& route, const JsonValue& payload) override;
    void SendRequest(const std::string& route, const JsonValue& payload, JsonHandler responseHandler) override;
    void SendRequest(const std::string& route, const JsonValue& payload, JsonHandler successHandler,
                     ErrorHandler failHandler) override;
    Subscription RegisterPushListener(const std::string& route, JsonHandler handler) override;
    void DeregisterPushListener(const std::string& route, Subscription listener) override;
    /// Once buffers have grown, sending or receiving such a message allocates nothing. While the socket has text
    /// listeners, all its pushes wait in one queue of its own for the end of the frame's dispatched actions, where
    /// they would have run among them.
    void SendNotifyText(const std::string& route, std::string_view body) override;
    Subscription RegisterTextPushListener(const std::string& route, TextHandler handler) override;

private:
    void StartAttempt(const std::string& host, std::uint16_t port);
    void DisposeClient();
    const JsonValue& DefaultFailResponse();
    void OnNetworkStateChanged(PelornNetWorkState state, const std::optional<NetworkError>& error);
    void OnPush(const std::string& route, const JsonValue& body);
    void OnTextPush(std::string_view route, std::string_view body);
    /// A push waiting for the end of the frame's dispatched actions.
    struct PendingPush {
        std::string route;
        bool isText = false;
        std::string text;
        JsonValue json;
    };
    PendingPush& Enqueue(std::string_view route);
    void DeliverPending();
    std::vector<std::string> TextRoutes() const;

    std::optional<std::string> _certificatePath;
    std::string _url;
    bool _isConnecting = false;
    std::function<void(ConnectionResult)> _onConnectionTaskFinished;
    std::shared_ptr<PelornClient> _client;
    PelornNetWorkState _currentState = PelornNetWorkState::Closed;
    std::map<std::string, Signal<const JsonValue&>, std::less<>> _pushRegistrations;
    /// Filled at construction: what each state the client reports means to the owner.
    std::map<PelornNetWorkState, DisconnectReason> _disconnectionReason;
    std::map<PelornNetWorkState, ConnectionResult> _connectionResult;
    Signal<> _eventDisconnected;
    Signal<> _eventConnected;
    /// The answer to a request made without a client: made on first use, then the same for every such caller.
    std::optional<JsonValue> _defaultFailResponse;
    std::map<std::string, Signal<std::string_view>, std::less<>> _textRegistrations;
    std::vector<PendingPush> _pending;
    std::size_t _pendingUsed = 0;
    bool _hearsFrameEnds = false;
};

}  // namespace karvex::net
