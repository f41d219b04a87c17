#include "framework/net/socket/pelorn_client_wrapper.h"

#include <fmt/core.h>

#include <charconv>

#include "base/guard.h"
#include "base/log.h"
#include "engine/sdk/monitoring.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/dispatch/main_queue_dispatcher.h"
#include "framework/core/logging/debuglytics.h"
#include "framework/net/socket/pelorn_client.h"
#include "framework/net/socket/routes.h"

namespace karvex::net {
namespace {

constexpr const char* NoClientMessage = "Metagame data mismatch";

struct Hostinfo {
    std::string Adress;  // the host, by name or number
    std::uint16_t Port = 0;
};

std::optional<Hostinfo> SplitAddress(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view digits = url.substr(colon + 1);
    digits = digits.substr(0, digits.find(':'));

    Hostinfo host{std::string(url.substr(0, colon))};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), host.Port);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return host;
}

/// The game's own codes are answers like any other; the rest point at trouble in the transport or the server.
void ReportUnexpectedError(const std::string& route, const PelornError& error) {
    if (error.Code.empty() || error.Code == "GZK-000" || error.Code.starts_with("KVX")) return;
    auto properties = error.Metadata.value_or(std::map<std::string, std::string>());
    properties["route"] = route;
    properties["code"] = error.Code;
    properties["message"] = error.Msg;
    sdk::Get<sdk::Monitoring>().LogMessage(fmt::format("LOG-001: {} failed {}", route, error.Code),
                                           sdk::Severity::Error, {properties.begin(), properties.end()});
}

}  // namespace

PelornClientWrapper::PelornClientWrapper(std::string url, std::optional<std::string> certificatePath)
    : _certificatePath(std::move(certificatePath)),
      _url(std::move(url)),
      _disconnectionReason{{PelornNetWorkState::Closed, DisconnectReason::Closed},
                           {PelornNetWorkState::Disconnected, DisconnectReason::Disconnected},
                           {PelornNetWorkState::Timeout, DisconnectReason::Timeout},
                           {PelornNetWorkState::Error, DisconnectReason::Error},
                           {PelornNetWorkState::Kicked, DisconnectReason::Kicked}},
      _connectionResult{{PelornNetWorkState::Closed, ConnectionResult::ConnectionError},
                        {PelornNetWorkState::FailToConnect, ConnectionResult::ConnectionError},
                        {PelornNetWorkState::Connected, ConnectionResult::Success},
                        {PelornNetWorkState::Disconnected, ConnectionResult::ConnectionError},
                        {PelornNetWorkState::Timeout, ConnectionResult::ConnectionError},
                        {PelornNetWorkState::Error, ConnectionResult::ConnectionError},
                        {PelornNetWorkState::Kicked, ConnectionResult::ConnectionError}} {}

PelornClientWrapper::~PelornClientWrapper() {
    Dispose();
}

bool PelornClientWrapper::IsConnected() const {
    return _client && _currentState == PelornNetWorkState::Connected;
}

void PelornClientWrapper::Connect(std::function<void(ConnectionResult)> onFinished) {
    if (IsConnected()) {
        if (onFinished) onFinished(ConnectionResult::Success);
        return;
    }
    if (_isConnecting) {
        if (onFinished) onFinished(ConnectionResult::AlreadyConnecting);
        return;
    }
    _isConnecting = true;
    _onConnectionTaskFinished = std::move(onFinished);
    const std::optional<Hostinfo> host = SplitAddress(_url);
    // An address that is not "host:port" cannot be tried: the attempt ends at once as one that failed to connect,
    // rather than leave the socket connecting for ever.
    if (!host) return OnNetworkStateChanged(PelornNetWorkState::FailToConnect, NetworkError{"Bad address", _url});
    StartAttempt(host->Adress, host->Port);
}

void PelornClientWrapper::StartAttempt(const std::string& host, std::uint16_t port) {
    _currentState = PelornNetWorkState::Closed;
    PelornClient::SetLogLevel(core::RuntimeInfo::IsRetail() ? PelornLogLevel::Disable : PelornLogLevel::Error);
    DisposeClient();

    // Reconnection is the owner's: the client never reconnects by itself.
    _client = PelornClient::Create(_certificatePath);
    _client->NetWorkStateChangedEvent.Subscribe(this, &PelornClientWrapper::OnNetworkStateChanged);
    // The client hands over every parsed push it receives, whatever its route, and the listeners of the route are
    // looked up at delivery, so only the routes read as text are given to each new client.
    _client->Pushed.Subscribe(this, &PelornClientWrapper::OnPush);
    _client->PushedText.Subscribe(this, &PelornClientWrapper::OnTextPush);
    _client->SetTextRoutes(TextRoutes());
    _client->Connect(host, port);
}

void PelornClientWrapper::Disconnect(DisconnectionOrigin origin) {
    DisconnectionStarted(origin, _currentState);
    if (IsConnected()) _client->Disconnect();
}

void PelornClientWrapper::Dispose() {
    if (!_client) return;
    _pushRegistrations.clear();
    _textRegistrations.clear();
    _pendingUsed = 0;
    // The disposed client reports no more states, so an attempt that it was making would otherwise stay under way for
    // ever, and every later Connect would only answer AlreadyConnecting.
    _isConnecting = false;
    DisposeClient();
}

void PelornClientWrapper::DisposeClient() {
    // A disposed client drops the states that it had not reported yet: one that reached us after its successor had
    // taken over would overwrite the successor's state, and a stale Disconnected would make the owner reconnect a
    // connection that is up.
    if (const auto client = std::exchange(_client, nullptr)) client->Dispose();
}

// A notification waits for nothing here: the client writes it to the connection at once, or logs that it could not,
// so there is no time for a limit to bound.
void PelornClientWrapper::SendNotify(const std::string& route, const JsonValue& payload) {
    if (_client) _client->Notify(route, payload);
}

void PelornClientWrapper::SendNotifyText(const std::string& route, std::string_view body) {
    if (_client) _client->NotifyText(route, body);
}

const JsonValue& PelornClientWrapper::DefaultFailResponse() {
    if (!_defaultFailResponse) {
        _defaultFailResponse = JsonValue::Object({{"code", KarvexStatusCodes::CodeUnknown}, {"msg", NoClientMessage}});
    }
    return *_defaultFailResponse;
}

void PelornClientWrapper::SendRequest(const std::string& route, const JsonValue& payload, JsonHandler responseHandler) {
    const auto client = _client;
    if (!client) {
        if (responseHandler) responseHandler(DefaultFailResponse());
        return;
    }
    client->Request(route, payload, RequestTimeout, responseHandler,
                    [route, responseHandler](const PelornError& error) {
                        ReportUnexpectedError(route, error);
                        if (responseHandler)
                            responseHandler(JsonValue::Object({{"code", error.Code}, {"msg", error.Msg}}));
                    });
}

void PelornClientWrapper::SendRequest(const std::string& route, const JsonValue& payload, JsonHandler successHandler,
                                      ErrorHandler failHandler) {
    if (const auto client = _client) {
        client->Request(route, payload, RequestTimeout, std::move(successHandler), std::move(failHandler));
    } else if (failHandler) {
        // Without a client this form, too, answers with the failure that the one-handler form gives: a caller that
        // waits on it, the authentication among them, would otherwise wait for ever.
        failHandler({KarvexStatusCodes::CodeUnknown, NoClientMessage});
    }
}

Subscription PelornClientWrapper::RegisterPushListener(const std::string& route, JsonHandler handler) {
    return handler ? _pushRegistrations[route].Subscribe(std::move(handler)) : Subscription::None;
}

void PelornClientWrapper::DeregisterPushListener(const std::string& route, Subscription listener) {
    if (const auto listeners = _pushRegistrations.find(route); listeners != _pushRegistrations.end()) {
        listeners->second.Unsubscribe(listener);
        if (!listeners->second.HasSubscribers()) _pushRegistrations.erase(listeners);
    }
    if (const auto listeners = _textRegistrations.find(route); listeners != _textRegistrations.end()) {
        listeners->second.Unsubscribe(listener);
        if (!listeners->second.HasSubscribers()) {
            _textRegistrations.erase(listeners);
            if (_client) _client->SetTextRoutes(TextRoutes());
        }
    }
}

Subscription PelornClientWrapper::RegisterTextPushListener(const std::string& route, TextHandler handler) {
    if (!handler) return Subscription::None;
    const Subscription subscription = _textRegistrations[route].Subscribe(std::move(handler));
    if (_client) _client->SetTextRoutes(TextRoutes());
    if (!std::exchange(_hearsFrameEnds, true)) {
        core::MainQueueDispatcher::ActionsCalled().Subscribe(this, &PelornClientWrapper::DeliverPending);
    }
    return subscription;
}

std::vector<std::string> PelornClientWrapper::TextRoutes() const {
    std::vector<std::string> routes;
    for (const auto& [route, listeners] : _textRegistrations) routes.push_back(route);
    return routes;
}

PelornClientWrapper::PendingPush& PelornClientWrapper::Enqueue(std::string_view route) {
    if (_pendingUsed == _pending.size()) _pending.emplace_back();
    PendingPush& pending = _pending[_pendingUsed++];
    pending.route.assign(route);
    return pending;
}

void PelornClientWrapper::OnTextPush(std::string_view route, std::string_view body) {
    PendingPush& pending = Enqueue(route);
    pending.isText = true;
    pending.text.assign(body);
    pending.json = {};
}

void PelornClientWrapper::DeliverPending() {
    const Lifeline alive(this);
    for (std::size_t index = 0; index < _pendingUsed; ++index) {
        const PendingPush& pending = _pending[index];
        if (pending.isText) {
            if (const auto listeners = _textRegistrations.find(pending.route); listeners != _textRegistrations.end())
                Log::Catching([&] { listeners->second(pending.text); });
        } else if (const auto listeners = _pushRegistrations.find(pending.route);
                   listeners != _pushRegistrations.end()) {
            Log::Catching([&] { listeners->second(pending.json); });
        }
        if (!alive.IsAlive()) return;
    }
    _pendingUsed = 0;
}

void PelornClientWrapper::OnNetworkStateChanged(PelornNetWorkState state, const std::optional<NetworkError>& error) {
    const std::string errorText = error ? error->Error + ":" + error->Description : "null";
    _currentState = state;
    const bool wasConnecting = std::exchange(_isConnecting, false);
    // Only a connection or a failed attempt ends the attempt; a client still on its way ends nothing.
    if (state == PelornNetWorkState::Connecting) {
        return core::Debuglytics::LogMessage("BRC-001", "[Connecting] - error message: " + errorText);
    }
    if (!IsDefined(state)) return core::Debuglytics::LogMessage("BRC-001", "Error: Unknown State");
    core::Debuglytics::LogMessage("BRC-001", fmt::format("[{}] - error message {}", EnumName(state), errorText));

    if (const auto reason = _disconnectionReason.find(state); reason != _disconnectionReason.end()) {
        ConnectionLost(reason->second, error, wasConnecting);
        return _eventDisconnected();
    }
    // The callback stays: every later connection result goes to the latest Connect's. It is taken before
    // EventConnected, though: a listener that starts the next attempt from there hands in a callback that waits for
    // that attempt's result, and must not be told this one's.
    const auto onFinished = _onConnectionTaskFinished;
    _eventConnected();
    if (onFinished) onFinished(_connectionResult.at(state));
}

// Every listener of a route is handed the same parsed body rather than a parse of its own: it is read-only to them, so
// no listener can change what the next one reads.
void PelornClientWrapper::OnPush(const std::string& route, const JsonValue& body) {
    if (!_textRegistrations.empty()) {
        PendingPush& pending = Enqueue(route);
        pending.isText = false;
        pending.json = body;
        return;
    }
    core::MainQueueDispatcher::Dispatch(Guard(this, [this, route, body] {
        if (const auto listeners = _pushRegistrations.find(route); listeners != _pushRegistrations.end()) {
            listeners->second(body);
        }
    }));
}

}  // namespace karvex::net
