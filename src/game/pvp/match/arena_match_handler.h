#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/function_ref.h"
#include "base/json.h"
#include "base/json_text.h"
#include "base/signal.h"
#include "framework/net/socket/socket_handler.h"
#include "game/pvp/match/match_result.h"

namespace karvex::pvp {

class ArenaMatchSocketHandler;

/// The match server's handler as the PvP runtime speaks it.
class IArenaMatchHandler {
public:
    virtual ~IArenaMatchHandler() = default;

    /// Never raised by the socket handler; kept for other transports.
    Signal<const std::string&> onSocketError;
    /// The socket has joined the match, after every connection.
    Signal<> onSocketConnected;
    /// The socket was lost; it reconnects by itself.
    Signal<> onSocketTimeout;
    /// A game message, parsed: its subtype and the whole message. Only while it has handlers is the message parsed.
    Signal<const std::string&, const JsonValue&> onMatchMsgReceived;
    /// A flow push ("match.roomConnected" and the like): its type and the whole push.
    Signal<const std::string&, const JsonValue&> onMatchFluxMsgReceived;
    /// The result of this match; those of other matches are dropped.
    Signal<const MatchEndResult&> onMatchEnd;

    virtual void JoinMatch() = 0;
    virtual void SendReady() = 0;
    virtual void SendOnLevelLoaded() = 0;
    /// Adds "subtype" and "public_id" to the caller's object and sends it.
    virtual void SendGameMessage(const std::string& subtype, JsonValue& gameParams) = 0;
    virtual void ReportMatchFinished(const std::string& matchId) = 0;
    virtual void EndMatchConnection(net::DisconnectionOrigin origin) = 0;
};

/// The match server's "matchHandler" for one match: it joins through the match socket, sends the player's
/// notifications, and listens to the six match pushes while the socket is joined. Tracked, so that a push or a socket
/// event that comes after it is gone is dropped.
class ArenaMatchHandler : public Tracked, public IArenaMatchHandler {
public:
    static constexpr const char* handlerName = "matchHandler";
    static constexpr const char* RequestReady = "playerReady";
    static constexpr const char* RequestLevelLoaded = "playerLevelLoaded";
    static constexpr const char* RequestGameMsg = "playerGameMessage";
    static constexpr const char* RequestMatchEnded = "matchEnded";
    static constexpr const char* MATCH_GAME_MESSAGE = "match.gameMessage";
    static constexpr const char* MATCH_ROOM_READY = "match.roomConnected";
    static constexpr const char* MATCH_READY_TIMEOUT = "match.readyTimeout";
    static constexpr const char* MATCH_LEVEL_LOADED = "match.levelLoaded";
    static constexpr const char* MATCH_LEVEL_LOAD_TIMEOUT = "match.levelLoadedTimeout";
    static constexpr const char* MATCH_RESULT = "match.arenaMatchResult";
    static constexpr const char* CHARACTER_UPDATE = "match.characterUpdate";
    static constexpr const char* SHOT_MSG = "match.shotMsg";
    static constexpr const char* RESPAWN_MSG = "match.respawnMsg";
    static constexpr const char* RESYNC_STATE = "match.resyncState";
    static constexpr const char* RECONNECTED = "match.reconnected";

    ArenaMatchHandler(std::unique_ptr<ArenaMatchSocketHandler> socket, std::string playerId, std::string playerPublicId,
                      std::string matchId);
    ~ArenaMatchHandler() override;
    ArenaMatchHandler(const ArenaMatchHandler&) = delete;
    ArenaMatchHandler& operator=(const ArenaMatchHandler&) = delete;

    static std::string Route(std::string_view action);

    void JoinMatch() override;
    void SendReady() override;
    void SendOnLevelLoaded() override;
    void SendGameMessage(const std::string& subtype, JsonValue& gameParams) override;
    void ReportMatchFinished(const std::string& matchId) override;
    void EndMatchConnection(net::DisconnectionOrigin origin) override;
    virtual void Dispose();
    /// Joined through a socket that is still there.
    bool IsConnected() const;

    // The arena's own way with game messages, besides the interface's, which the figures of docs/pvp.md hold to no
    // allocation: a message read where it arrived, and one whose members are written straight into the notification.
    /// A game message: its subtype and the whole message, read where it arrived; it lasts as long as the handlers run.
    Signal<std::string_view, const JsonView&> onGameMessage;
    /// The same as `SendGameMessage` for a message whose other members `members` writes into the object.
    void SendGameMessage(std::string_view subtype, FunctionRef<void(JsonWriter&)> members);

    const std::string& MatchId() const { return _matchId; }
    ArenaMatchSocketHandler* Socket() const { return _socketHandler.get(); }

private:
    void OnConnected();
    void OnDisconnected();
    void RegisterPushListeners();
    void DeregisterPushListeners();
    void OnGameMessage(std::string_view push);
    void OnFluxMessage(const JsonValue& push);
    void OnResult(const JsonValue& push);

    /// Let go at `Dispose`: what the match sends after that (a late shot, its end) goes nowhere.
    std::unique_ptr<ArenaMatchSocketHandler> _socketHandler;
    std::string _playerId;
    std::string _playerPublicId;
    std::string _matchId;
    std::vector<std::pair<std::string, Subscription>> _listeners;
    std::string _gameMessageRoute;
    JsonWriter _writer;
};

}  // namespace karvex::pvp
