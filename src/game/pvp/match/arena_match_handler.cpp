/*
 * Turns the match socket's events and pushes into signals for the PvP runtime, and the runtime's
 * calls into notifications for the match server. The constructor subscribes to the socket, then
 * JoinMatch starts it. Once the socket reports that it has joined, the push listeners are
 * registered and onSocketConnected is raised; a loss takes them off again until the next join.
 * Game messages are read as raw text, the other pushes as parsed JSON. Sends and listener changes
 * go through _socketHandler, which Dispose empties, so calls made after that send nothing.
 */
#include "game/pvp/match/arena_match_handler.h"

#include "base/guard.h"
#include "base/log.h"
#include "framework/net/socket/routes.h"
#include "game/pvp/match/arena_match_socket_handler.h"

namespace karvex::pvp {

namespace {

constexpr net::RouteBuilder Routes("match", ArenaMatchHandler::handlerName);

}  // namespace

std::string ArenaMatchHandler::Route(std::string_view action) {
    return Routes.RouteForAction(action);
}

// The socket must not be null here, since it is used without a check. Subscribing now, before
// JoinMatch can start the connection, means that the first connected event is not missed. The game
// message route is built once and kept, as it is needed for every message.
ArenaMatchHandler::ArenaMatchHandler(std::unique_ptr<ArenaMatchSocketHandler> socket, std::string playerId,
                                     std::string playerPublicId, std::string matchId)
    : _socketHandler(std::move(socket)),
      _playerId(std::move(playerId)),
      _playerPublicId(std::move(playerPublicId)),
      _matchId(std::move(matchId)),
      _gameMessageRoute(Route(RequestGameMsg)) {
    _socketHandler->EventConnected().Subscribe(this, &ArenaMatchHandler::OnConnected);
    _socketHandler->EventDisconnected().Subscribe(this, &ArenaMatchHandler::OnDisconnected);
}

ArenaMatchHandler::~ArenaMatchHandler() {
    Dispose();
}

void ArenaMatchHandler::JoinMatch() {
    if (_socketHandler) _socketHandler->Init(_playerId, _matchId);
}

// The four notification bodies are written in place, with no request records: the empty objects of "playerReady"
// and "playerLevelLoaded", "msg" for a game message and "matchId" for "matchEnded". Pushes too are read where they
// arrive, as their "type" and "args", so that a game message is never copied into an envelope record.
void ArenaMatchHandler::SendReady() {
    if (_socketHandler) _socketHandler->SendNotify(Route(RequestReady), JsonValue::Object());
}

void ArenaMatchHandler::SendOnLevelLoaded() {
    if (_socketHandler) _socketHandler->SendNotify(Route(RequestLevelLoaded), JsonValue::Object());
}

// The caller's object is changed even when the socket is gone and nothing is sent.
void ArenaMatchHandler::SendGameMessage(const std::string& subtype, JsonValue& gameParams) {
    gameParams.Set("subtype", subtype);
    gameParams.Set("public_id", _playerPublicId);
    if (_socketHandler) _socketHandler->SendNotify(_gameMessageRoute, JsonValue::Object({{"msg", gameParams}}));
}

// Builds the text in _writer, which is cleared and reused for each message, so `members` must not
// send another message through this overload while it runs. It is called inside the open "msg"
// object and should add only keys with their values, closing whatever it opens. A subtype "a" and
// one member "x" of 1 give {"msg":{"subtype":"a","public_id":"...","x":1}}.
void ArenaMatchHandler::SendGameMessage(std::string_view subtype, FunctionRef<void(JsonWriter&)> members) {
    if (!_socketHandler) return;
    _writer.Clear().BeginObject().Key("msg").BeginObject();
    _writer.Key("subtype").String(subtype).Key("public_id").String(_playerPublicId);
    members(_writer);
    _writer.EndObject().EndObject();
    _socketHandler->SendNotifyText(_gameMessageRoute, _writer.Text());
}

void ArenaMatchHandler::ReportMatchFinished(const std::string& matchId) {
    if (_socketHandler) _socketHandler->SendNotify(Route(RequestMatchEnded), JsonValue::Object({{"matchId", matchId}}));
}

void ArenaMatchHandler::EndMatchConnection(net::DisconnectionOrigin origin) {
    // The listeners are taken off here because OnDisconnected will not do it: the socket stops
    // listening to its client before it disconnects, so an end asked for here raises no
    // onSocketTimeout either.
    DeregisterPushListeners();
    if (_socketHandler) _socketHandler->EndMatchConnection(origin);
}

void ArenaMatchHandler::Dispose() {
    if (!_socketHandler) return;
    // Everything that needs _socketHandler comes before it is moved away: DeregisterPushListeners
    // would otherwise find no socket and leave its listeners registered.
    _socketHandler->EventConnected().UnsubscribeAll(this);
    _socketHandler->EventDisconnected().UnsubscribeAll(this);
    DeregisterPushListeners();
    // The member is already null while the socket is disposed, so a call that comes back in from
    // there does nothing, and the destructor's second Dispose returns at once.
    const std::unique_ptr<ArenaMatchSocketHandler> socket = std::move(_socketHandler);
    socket->Dispose();
}

bool ArenaMatchHandler::IsConnected() const {
    return _socketHandler && _socketHandler->IsConnected();
}

void ArenaMatchHandler::OnConnected() {
    // Listeners first, so that a push set off by what a subscriber sends from onSocketConnected
    // finds them in place.
    RegisterPushListeners();
    onSocketConnected();
}

void ArenaMatchHandler::OnDisconnected() {
    DeregisterPushListeners();
    onSocketTimeout();
}

void ArenaMatchHandler::RegisterPushListeners() {
    if (!_socketHandler) return;
    // A reconnection registers them again: never twice at once.
    DeregisterPushListeners();
    const auto add = [this](const char* route, void (ArenaMatchHandler::*method)(const JsonValue&)) {
        _listeners.emplace_back(route, _socketHandler->RegisterPushListener(route, Guard(this, method)));
    };
    _listeners.emplace_back(
        MATCH_GAME_MESSAGE,
        _socketHandler->RegisterTextPushListener(MATCH_GAME_MESSAGE, Guard(this, &ArenaMatchHandler::OnGameMessage)));
    add(MATCH_ROOM_READY, &ArenaMatchHandler::OnFluxMessage);
    add(MATCH_READY_TIMEOUT, &ArenaMatchHandler::OnFluxMessage);
    add(MATCH_LEVEL_LOADED, &ArenaMatchHandler::OnFluxMessage);
    add(MATCH_LEVEL_LOAD_TIMEOUT, &ArenaMatchHandler::OnFluxMessage);
    add(MATCH_RESULT, &ArenaMatchHandler::OnResult);
}

void ArenaMatchHandler::DeregisterPushListeners() {
    // The list is emptied before the first call out, so calling this twice is harmless. With no
    // socket left, the entries are just forgotten.
    const auto listeners = std::move(_listeners);
    _listeners.clear();
    if (!_socketHandler) return;
    for (const auto& [route, subscription] : listeners) _socketHandler->DeregisterPushListener(route, subscription);
}

void ArenaMatchHandler::OnGameMessage(std::string_view push) {
    // Expects {"args":{"msg":{...}}}. The views point into `push`, so nothing taken from them may
    // be kept after this method returns unless it is copied, as is done for onMatchMsgReceived.
    const JsonView msg = JsonView::Of(push)["args"]["msg"];
    if (!msg.IsObject()) {
        Log::Warning("A match game message without a message object was dropped");
        return;
    }
    // An empty or null subtype is passed on as "", while one that is an object, for instance, is
    // dropped.
    const JsonView subtype = msg["subtype"];
    const std::optional<std::string_view> subtypeText = subtype.TryString();
    // A subtype that is there but not a text names none of the runtime's subtypes, which would ignore the message;
    // it is dropped here instead, as a text has no "none" to pass on.
    if (!subtype.IsEmpty() && !subtype.IsNull() && !subtypeText) {
        Log::Warning("A match game message whose subtype is not a plain text was dropped");
        return;
    }
    // A subscriber of onGameMessage may destroy this handler, for example by leaving the match.
    // The lifeline is asked before any member is touched again, so its test must stay first in the
    // condition below.
    const Lifeline alive(this);
    onGameMessage(subtypeText.value_or(""), msg);
    if (!alive.IsAlive() || !onMatchMsgReceived.HasSubscribers()) return;
    onMatchMsgReceived(std::string(subtypeText.value_or("")), JsonValue::Parse(msg.Text()));
}

void ArenaMatchHandler::OnFluxMessage(const JsonValue& push) {
    if (!onMatchFluxMsgReceived.HasSubscribers()) return;
    onMatchFluxMsgReceived(push["type"].AsString(), push);
}

void ArenaMatchHandler::OnResult(const JsonValue& push) {
    if (!onMatchEnd.HasSubscribers()) return;
    const JsonValue args = push["args"];
    if (!args.IsObject()) {
        Log::Warning("A match result without arguments was dropped");
        return;
    }
    const MatchEndResult result = MatchEndResult::FromArgs(push["type"].AsString(), args);
    // A result that carries no matchId reads as an empty id, and so is dropped as well unless this
    // match's own id is empty.
    if (result.matchId != _matchId) {
        Log::Warning("The result of match {} was dropped in match {}", result.matchId, _matchId);
        return;
    }
    onMatchEnd(result);
}

}  // namespace karvex::pvp
