#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/json.h"
#include "base/signal.h"

namespace karvex::net {
class ISocketHandler;
}

namespace karvex::platform {

/// The platform's connection to the game server, as far as its services need it: they hear the server's pushes.
class IMetagameClient {
public:
    using PushHandler = std::function<void(const JsonValue&)>;

    virtual ~IMetagameClient() = default;

    /// Each push on the route reaches the handler with its body, on the main thread.
    virtual void Subscribe(const std::string& route, PushHandler handler) = 0;
    /// Removes every handler of the route.
    virtual void Unsubscribe(const std::string& route) = 0;
};

/// Hears the pushes on a game-server socket that the host owns and keeps open; the socket must outlive it.
class SocketMetagameClient : public IMetagameClient {
public:
    explicit SocketMetagameClient(net::ISocketHandler& socket) : _socket(socket) {}
    ~SocketMetagameClient() override;
    SocketMetagameClient(const SocketMetagameClient&) = delete;
    SocketMetagameClient& operator=(const SocketMetagameClient&) = delete;

    void Subscribe(const std::string& route, PushHandler handler) override;
    void Unsubscribe(const std::string& route) override;

private:
    net::ISocketHandler& _socket;
    std::multimap<std::string, Subscription> _subscriptions;
};

}  // namespace karvex::platform
