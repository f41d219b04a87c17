#include "game/pvp/match/arena_match_handler.h"

#include "base/guard.h"
#include "base/log.h"
#include "framework/net/socket/routes.h"
#include "game/pvp/match/arena_match_socket_handler.h"

namespace karvex::pvp {

namespace {

constexpr net::RouteBuilder Routes("match", ArenaMatchHandler::HandlerName);

}  // namespace

std::string ArenaMatchHandler::Route(std::string_view action) {
    return Routes.RouteForAction(action);
}

ArenaMatchHandler::ArenaMatchHandler(std::unique_ptr<ArenaMatchSocketHandler> socket, std::string playerId,
                                     std::string playerPublicId, std::string matchId)
    : _socket(std::move(socket)),
      _playerId(std::move(playerId)),
      _playerPublicId(std::move(playerPublicId)),
      _matchId(std::move(matchId)) {
    _socket->EventConnected.Subscribe(this, &ArenaMatchHandler::OnConnected);
    _socket->EventDisconnected.Subscribe(this, &ArenaMatchHandler::OnDisconnected);
}

ArenaMatchHandler::~ArenaMatchHandler() {
    Dispose();
}

void ArenaMatchHandler::JoinMatch() {
    if (_socket) _socket->Init(_playerId, _matchId);
}

void ArenaMatchHandler::SendReady() {
    if (_socket) _socket->SendNotify(Route(RequestReady), JsonValue::Object());
}

void ArenaMatchHandler::SendOnLevelLoaded() {
    if (_socket) _socket->SendNotify(Route(RequestLevelLoaded), JsonValue::Object());
}

void ArenaMatchHandler::SendGameMessage(const std::string& subtype, JsonValue& gameParams) {
    gameParams.Set("subtype", subtype);
    gameParams.Set("public_id", _playerPublicId);
    if (_socket) _socket->SendNotify(Route(RequestGameMsg), JsonValue::Object({{"msg", gameParams}}));
}

void ArenaMatchHandler::ReportMatchFinished(const std::string& matchId) {
    if (_socket) _socket->SendNotify(Route(RequestMatchEnded), JsonValue::Object({{"matchId", matchId}}));
}

void ArenaMatchHandler::EndMatchConnection(net::DisconnectionOrigin origin) {
    DeregisterPushListeners();
    if (_socket) _socket->EndMatchConnection(origin);
}

void ArenaMatchHandler::Dispose() {
    if (!_socket) return;
    _socket->EventConnected.UnsubscribeAll(this);
    _socket->EventDisconnected.UnsubscribeAll(this);
    DeregisterPushListeners();
    const std::unique_ptr<ArenaMatchSocketHandler> socket = std::move(_socket);
    socket->Dispose();
}

bool ArenaMatchHandler::IsConnected() const {
    return _socket && _socket->IsConnected();
}

void ArenaMatchHandler::OnConnected() {
    RegisterPushListeners();
    onSocketConnected();
}

void ArenaMatchHandler::OnDisconnected() {
    DeregisterPushListeners();
    onSocketTimeout();
}

void ArenaMatchHandler::RegisterPushListeners() {
    if (!_socket) return;
    // A reconnection registers them again: never twice at once.
    DeregisterPushListeners();
    const auto add = [this](const char* route, void (ArenaMatchHandler::*method)(const JsonValue&)) {
        _listeners.emplace_back(route, _socket->RegisterPushListener(route, Guard(this, method)));
    };
    add(MATCH_GAME_MESSAGE, &ArenaMatchHandler::OnGameMessage);
    add(MATCH_ROOM_READY, &ArenaMatchHandler::OnFluxMessage);
    add(MATCH_READY_TIMEOUT, &ArenaMatchHandler::OnFluxMessage);
    add(MATCH_LEVEL_LOADED, &ArenaMatchHandler::OnFluxMessage);
    add(MATCH_LEVEL_LOAD_TIMEOUT, &ArenaMatchHandler::OnFluxMessage);
    add(MATCH_RESULT, &ArenaMatchHandler::OnResult);
}

void ArenaMatchHandler::DeregisterPushListeners() {
    const auto listeners = std::move(_listeners);
    _listeners.clear();
    if (!_socket) return;
    for (const auto& [route, subscription] : listeners) _socket->DeregisterPushListener(route, subscription);
}

void ArenaMatchHandler::OnGameMessage(const JsonValue& push) {
    if (!onMatchMsgReceived.HasSubscribers()) return;
    const JsonValue args = push["args"];
    const JsonValue msg = args["msg"];
    if (!args.IsObject() || !msg.IsObject()) {
        Log::Warning("A match game message without a message object was dropped");
        return;
    }
    const JsonValue subtype = msg["subtype"];
    if (!subtype.IsNull() && !subtype.IsString()) {
        Log::Warning("A match game message whose subtype is not a text was dropped");
        return;
    }
    onMatchMsgReceived(subtype.AsString(), msg);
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
    if (result.matchId != _matchId) {
        Log::Warning("The result of match {} was dropped in match {}", result.matchId, _matchId);
        return;
    }
    onMatchEnd(result);
}

}  // namespace karvex::pvp
