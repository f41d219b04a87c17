#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/net/socket/routes.h"
#include "framework/net/socket/socket_handler.h"
#include "game/metagame/connection/backoff_delayer.h"
#include "game/metagame/core/payloads.h"

namespace karvex::pvp {

/// A connection that keeps itself up: it reconnects with a back-off after every loss until it is ended, and forwards
/// requests, notifications and push listeners to its client.
class ManagedSocketHandler : public Tracked, public net::ISocketHandler {
public:
    ManagedSocketHandler(std::shared_ptr<net::IManagedSocketHandler> client,
                         std::unique_ptr<metagame::ExponentialBackoffDelayer> delayer);
    ~ManagedSocketHandler() override;
    ManagedSocketHandler(const ManagedSocketHandler&) = delete;
    ManagedSocketHandler& operator=(const ManagedSocketHandler&) = delete;

    void Connect();
    /// No reconnection follows.
    void EndConnection(net::DisconnectionOrigin origin);
    void Dispose();
    /// Drops the connection and lets the loop bring it back: a developer's tool, which no screen of the game offers.
    void ForceDisconnect();

    Signal<>& EventDisconnected() override { return _eventDisconnected; }
    Signal<>& EventConnected() override { return _eventConnected; }
    bool IsConnected() const override { return IsReallyConnected(); }
    void SendNotify(const std::string& route, const JsonValue& payload) override;
    void SendRequest(const std::string& route, const JsonValue& payload, net::JsonHandler responseHandler) override;
    /// Not supported: throws.
    void SendRequest(const std::string& route, const JsonValue& payload, net::JsonHandler successHandler,
                     net::ErrorHandler failHandler) override;
    Subscription RegisterPushListener(const std::string& route, net::JsonHandler handler) override;
    void DeregisterPushListener(const std::string& route, Subscription listener) override;
    void SendNotifyText(const std::string& route, std::string_view body) override;
    Subscription RegisterTextPushListener(const std::string& route, net::TextHandler handler) override;

    const std::shared_ptr<net::IManagedSocketHandler>& Client() const { return _client; }

protected:
    /// After a connection: the callback is given whether the socket may count as connected.
    virtual void OnConnected(std::function<void(bool)> callback) = 0;
    virtual void OnDisconnected() = 0;
    /// What `IsConnected` answers, made overridable under a name of its own, as one signature has one slot here.
    virtual bool IsReallyConnected() const;
    static void DLog(std::string_view message);

private:
    void Attempt();
    void OnClientDisconnected();

    /// Let go at `Dispose`: a send or a deregistration after that goes nowhere.
    std::shared_ptr<net::IManagedSocketHandler> _client;
    std::unique_ptr<metagame::ExponentialBackoffDelayer> _delayer;
    Signal<> _eventDisconnected;
    Signal<> _eventConnected;
    Subscription _disconnectedSubscription;
};

/// The body of "joinMatch".
struct JoinMatchRequest {
    std::string playerId;
    std::string matchId;

    void Describe(Fields& fields) {
        fields("playerId", playerId);
        fields("matchId", matchId);
    }
};

struct JoinMatchResponse : metagame::BasePayloadResponse {};

/// The socket of one match: it joins the match as soon as it connects, and counts as connected only once joined.
class ArenaMatchSocketHandler : public ManagedSocketHandler {
public:
    static constexpr const char* handlerName = "matchHandler";
    static constexpr const char* RouteJoinMatch = "joinMatch";
    static constexpr const char* MsgAlreadyAuthenticated = "session already authenticated";

    using ManagedSocketHandler::ManagedSocketHandler;

    /// Stores the ids and connects.
    void Init(std::string playerId, std::string matchId);
    void EndMatchConnection(net::DisconnectionOrigin origin) { EndConnection(origin); }
    bool IsAuthenticated() const { return _isAuthenticated; }

    /// Whether a join answer lets the player in; a missing answer reads as an empty one, and so as refused.
    static bool IsJoinAccepted(const JsonValue& answer);

protected:
    void OnConnected(std::function<void(bool)> callback) override;
    void OnDisconnected() override {}
    bool IsReallyConnected() const override;

private:
    std::string _playerId;
    std::string _matchId;
    net::RouteBuilder _routesBuilder{"match", handlerName};
    bool _isAuthenticated = false;
};

}  // namespace karvex::pvp
