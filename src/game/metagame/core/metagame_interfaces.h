#pragma once

#include <functional>
#include <string>

#include "base/date_time.h"
#include "base/json.h"
#include "base/signal.h"

namespace karvex::metagame {

struct MetagameConstants {
    /// The servers that routes start with.
    struct ServerNames {
        static constexpr const char* Metagame = "metagame";
        static constexpr const char* Arena = "match";
        static constexpr const char* Support = "support";
        static constexpr const char* Connector = "connector";
    };
};
using ServerNames = MetagameConstants::ServerNames;

/// Why, and until when, the server refuses the player.
struct CheaterResponseData {
    bool IsBanPermanent = false;
    DateTime BanExpirationDate;
    std::string BanReason;
};

class IMetagameConnection {
public:
    virtual ~IMetagameConnection() = default;

    /// Connects, authenticates and syncs, unless that is done or under way.
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
};

class IMetagameStatus {
public:
    virtual ~IMetagameStatus() = default;

    /// Raised after the actions of `ExecuteOnConnect` have run.
    Signal<> Connected;
    Signal<> Disconnected;
    /// Raised for every failed attempt, whether or not another follows.
    Signal<> ConnectionProcessFailed;
    Signal<> CriticalRouteFailed;
    Signal<const CheaterResponseData&> PlayerIsTaggedAsCheater;
    Signal<> PlayerIsAttemptingToMigrate;

    /// Runs the action now if connected, else once after the next successful connection.
    virtual void ExecuteOnConnect(std::function<void()> action) = 0;
    /// The socket is up, and the player authenticated and synced.
    virtual bool IsConnected() const = 0;
};

/// Given an object with "code" and "msg", whether the server made it or the client. It may be empty.
using ResponseHandler = std::function<void(const JsonValue& answer)>;

class IMetagameCommunication {
public:
    virtual ~IMetagameCommunication() = default;

    /// Never answered, and dropped while offline.
    virtual void SendNotify(const std::string& route, const JsonValue& payload) = 0;
    /// Queued: one request is in flight at a time. While offline it fails with "KVX-000", possibly before returning.
    virtual void SendRequest(const std::string& route, const JsonValue& payload, ResponseHandler responseHandler) = 0;
    /// Straight to the socket, beside the queue.
    virtual void SendRequestParallel(const std::string& route, const JsonValue& payload,
                                     ResponseHandler responseHandler) = 0;
    virtual Subscription RegisterPushListener(const std::string& route, ResponseHandler responseHandler) = 0;
    /// A handler cannot be compared with another, so a listener is taken off by the subscription that registering it
    /// answered rather than by its handler.
    virtual void DeregisterPushListener(const std::string& route, Subscription listener) = 0;
};

class ICriticalCommunication {
public:
    virtual ~ICriticalCommunication() = default;

    /// Draws a new user id and tells the server that it replaces the present one. Adopting it is up to the caller.
    virtual void ReportUserIDChange(std::function<void(const std::string& newUserId)> callbackSuccess,
                                    std::function<void()> callbackFail) = 0;
};

}  // namespace karvex::metagame
