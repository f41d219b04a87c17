/*
 * Keeps a match connection up and joins the match over it. Init stores the ids and calls Connect,
 * which hands Attempt to the back-off delayer; when the client connects, the derived OnConnected
 * sends the join request, and only an accepted answer raises the connected event. A loss reported
 * by the client raises the disconnected event and goes back to Connect. EndConnection leaves this
 * loop by unsubscribing from the client. After Dispose there is no client, and forwarded calls do
 * nothing.
 */
#include "game/pvp/match/arena_match_socket_handler.h"

#include "base/errors.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "framework/net/socket/json_adapter.h"

namespace karvex::pvp {

ManagedSocketHandler::ManagedSocketHandler(std::shared_ptr<net::IManagedSocketHandler> client,
                                           std::unique_ptr<metagame::ExponentialBackoffDelayer> delayer)
    : _client(std::move(client)), _delayer(std::move(delayer)) {
    // The subscription is kept because EndConnection has to remove exactly this one before it
    // disconnects.
    _disconnectedSubscription = _client->EventDisconnected().Subscribe(this, [this] { OnClientDisconnected(); });
}

ManagedSocketHandler::~ManagedSocketHandler() {
    Dispose();
}

void ManagedSocketHandler::DLog(std::string_view message) {
    Log::Debug("[ManagedSocketHandler] {}", message);
}

void ManagedSocketHandler::Connect() {
    if (!_client || _client->IsConnected()) return;
    DLog("Connect called");
    // The attempt may run after a delay, so it is guarded against this object being gone by then;
    // Attempt checks the client again because Dispose may have come in between.
    _delayer->ActionWithExponentialBackoff(Guard(this, &ManagedSocketHandler::Attempt));
}

void ManagedSocketHandler::Attempt() {
    if (!_client) return;
    DLog("Attempting connection");
    _client->Connect(Guard(this, [this](net::ConnectionResult result) {
        if (result != net::ConnectionResult::Success) return;
        // A connected client is not enough: the derived class decides through the callback, and
        // with it the moment at which subscribers hear of the connection.
        OnConnected(Guard(this, [this](bool connected) {
            DLog("Client connected!");
            if (!connected) {
                Connect();
                return;
            }
            _eventConnected();
        }));
    }));
}

void ManagedSocketHandler::OnClientDisconnected() {
    // Subscribers hear of the loss before the next attempt is asked for, so ArenaMatchHandler has
    // removed its push listeners by the time a new connection can register them again.
    _eventDisconnected();
    DLog("Client disconnected");
    OnDisconnected();
    Connect();
}

void ManagedSocketHandler::EndConnection(net::DisconnectionOrigin origin) {
    if (!_client) return;
    // Must come before Disconnect. Otherwise the client's disconnected event would reach
    // OnClientDisconnected, which would report a loss and connect again.
    _client->EventDisconnected().Unsubscribe(_disconnectedSubscription);
    _client->Disconnect(origin);
}

void ManagedSocketHandler::Dispose() {
    if (!_client) return;
    // Needs the client, so it runs before the pointer is moved out.
    EndConnection(net::DisconnectionOrigin::ArenaDispose);
    // Dropped before it is disposed, so that whatever its disposal sets off finds this socket already without one.
    const std::shared_ptr<net::IManagedSocketHandler> client = std::move(_client);
    _client.reset();
    client->Dispose();
}

void ManagedSocketHandler::ForceDisconnect() {
    // The subscription stays, unlike in EndConnection, so the client's disconnected event takes
    // the usual path back to Connect.
    if (_client) _client->Disconnect(net::DisconnectionOrigin::ArenaDebugMenu);
}

bool ManagedSocketHandler::IsReallyConnected() const {
    return _client && _client->IsConnected();
}

void ManagedSocketHandler::SendNotify(const std::string& route, const JsonValue& payload) {
    if (_client) _client->SendNotify(route, payload);
}

void ManagedSocketHandler::SendRequest(const std::string& route, const JsonValue& payload,
                                       net::JsonHandler responseHandler) {
    if (_client) _client->SendRequest(route, payload, std::move(responseHandler));
}

// This form is not implemented for a match socket. The game's errors have no kind of their own for what is not
// implemented, so it throws the one for what is not supported.
void ManagedSocketHandler::SendRequest(const std::string&, const JsonValue&, net::JsonHandler, net::ErrorHandler) {
    throw NotSupportedError("A match socket answers every request through one handler");
}

Subscription ManagedSocketHandler::RegisterPushListener(const std::string& route, net::JsonHandler handler) {
    // With no client the answer is Subscription::None, which the caller may store and later hand
    // to DeregisterPushListener, where it is ignored for the same reason.
    return _client ? _client->RegisterPushListener(route, std::move(handler)) : Subscription::None;
}

void ManagedSocketHandler::DeregisterPushListener(const std::string& route, Subscription listener) {
    if (_client) _client->DeregisterPushListener(route, listener);
}

void ManagedSocketHandler::SendNotifyText(const std::string& route, std::string_view body) {
    if (_client) _client->SendNotifyText(route, body);
}

Subscription ManagedSocketHandler::RegisterTextPushListener(const std::string& route, net::TextHandler handler) {
    return _client ? _client->RegisterTextPushListener(route, std::move(handler)) : Subscription::None;
}

void ArenaMatchSocketHandler::Init(std::string playerId, std::string matchId) {
    // The ids are stored before connecting because OnConnected reads them when it builds the join
    // request, on the first connection and on each later one.
    _playerId = std::move(playerId);
    _matchId = std::move(matchId);
    Connect();
}

bool ArenaMatchSocketHandler::IsJoinAccepted(const JsonValue& answer) {
    const auto response = net::JsonObjectInterfaceAdapter::ToClass<JoinMatchResponse>(answer);
    if (net::KarvexStatusCodes::IsSuccess(response.code)) return true;
    // A bad request still counts as joined when the server says that this session is already in.
    // "Session already authenticated." is accepted, as the message is lowercased first; "unknown
    // match" is refused. MsgAlreadyAuthenticated must therefore stay in lower case.
    return response.code == net::KarvexStatusCodes::CodeBadRequest &&
           ToLower(response.msg).find(MsgAlreadyAuthenticated) != std::string::npos;
}

void ArenaMatchSocketHandler::OnConnected(std::function<void(bool)> callback) {
    if (!Client()) return;
    Client()->SendRequest(_routesBuilder.RouteForAction(RouteJoinMatch),
                          net::JsonObjectInterfaceAdapter::FromClass(JoinMatchRequest{_playerId, _matchId}),
                          Guard(this, [this, callback = std::move(callback)](const JsonValue& answer) {
                              // Set before the callback, so that subscribers of the connected
                              // event already see IsConnected answer true.
                              _isAuthenticated = IsJoinAccepted(answer);
                              callback(_isAuthenticated);
                          }));
}

bool ArenaMatchSocketHandler::IsReallyConnected() const {
    // Both must hold: an open connection whose join was refused does not count, nor does an
    // accepted join whose connection is down.
    return ManagedSocketHandler::IsReallyConnected() && _isAuthenticated;
}

}  // namespace karvex::pvp
