#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/enum.h"
#include "base/json.h"
#include "base/signal.h"

namespace karvex::net {

KARVEX_ENUM(PelornNetWorkState, Closed, Connecting, FailToConnect, Connected, Disconnected, Timeout, Error, Kicked);
/// What a client is doing with its connection.
KARVEX_ENUM(PelornClientState, Inited, Connecting, Connected, Disconnecting, Unknown);
KARVEX_ENUM(ConnectionResult, Success = 0, WrongVersion = -1, ConnectionError = -2, Maintenance = -3,
            AlreadyConnecting = -4);
KARVEX_ENUM(DisconnectReason, Closed, Disconnected, Error, Timeout, Kicked);
/// Who asked for a disconnection; only analytics cares.
KARVEX_ENUM(DisconnectionOrigin, ArenaDispose, ArenaEndMatchConnectionError, ArenaEndMatchConnectionErrorMatchRunning,
            ArenaEndMatchResultError, ArenaEndMatchPlayerQuit, ArenaArenaSpawnError, ArenaEndMatch, ArenaDebugMenu,
            CriticalRouteFailed);

/// Why a request failed: the server's word, or the client's own.
struct PelornError {
    std::string Code;
    std::string Msg;
    std::optional<std::map<std::string, std::string>> Metadata;
};

/// Why a connection failed or ended.
struct NetworkError {
    std::string Error;
    std::string Description;
};

using JsonHandler = std::function<void(const JsonValue&)>;
/// Takes a push's body as its JSON text, which lasts only as long as the call.
using TextHandler = std::function<void(std::string_view)>;
using ErrorHandler = std::function<void(const PelornError&)>;

/// One persistent connection to a game server. Every request is answered exactly once; handlers may be empty.
class ISocketHandler {
public:
    virtual ~ISocketHandler() = default;

    virtual Signal<>& EventDisconnected() = 0;
    /// Raised at the end of every attempt, failed ones included.
    virtual Signal<>& EventConnected() = 0;
    virtual bool IsConnected() const = 0;
    virtual void SendNotify(const std::string& route, const JsonValue& payload) = 0;
    /// A failure reaches the handler as an object with "code" and "msg", like any answer.
    virtual void SendRequest(const std::string& route, const JsonValue& payload, JsonHandler responseHandler) = 0;
    virtual void SendRequest(const std::string& route, const JsonValue& payload, JsonHandler successHandler,
                             ErrorHandler failHandler) = 0;
    /// Listeners stay registered from one connection to the next.
    virtual Subscription RegisterPushListener(const std::string& route, JsonHandler handler) = 0;
    /// Takes what `RegisterPushListener` returned rather than the handler: handlers are functions, which cannot be
    /// compared, so only that token names the one registration to remove (the same handler may be registered twice).
    virtual void DeregisterPushListener(const std::string& route, Subscription listener) = 0;

    /// For messages sent many times a second. A connection that can sends the body's text as it stands, and hands a
    /// text listener the body's text without parsing it, in order with the other pushes; this one parses and writes.
    virtual void SendNotifyText(const std::string& route, std::string_view body) {
        SendNotify(route, JsonValue::Parse(body));
    }
    /// Deregistered as any listener is.
    virtual Subscription RegisterTextPushListener(const std::string& route, TextHandler handler) {
        return RegisterPushListener(route, [handler = std::move(handler)](const JsonValue& body) {
            if (handler) handler(body.Dump());
        });
    }
};

/// The connection as its owner sees it. It never reconnects by itself.
class IManagedSocketHandler : public ISocketHandler {
public:
    virtual void Connect(std::function<void(ConnectionResult)> onFinished) = 0;
    /// `EventDisconnected` follows in the next frame.
    virtual void Disconnect(DisconnectionOrigin origin) = 0;
    /// Fails every waiting request and forgets the push listeners; raises no event.
    virtual void Dispose() = 0;
};

}  // namespace karvex::net
