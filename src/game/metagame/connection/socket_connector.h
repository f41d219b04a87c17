#pragma once

#include <functional>
#include <memory>

#include "base/signal.h"
#include "framework/net/socket/socket_handler.h"

namespace karvex::metagame {

/// The metagame client's hold on its socket: it passes the socket's losses on, and disposes of the socket when it goes.
class MetagameSocketConnector : public Tracked {
public:
    explicit MetagameSocketConnector(std::shared_ptr<net::IManagedSocketHandler> socketHandler);
    ~MetagameSocketConnector() override;

    /// The socket was lost.
    Signal<> Disconnected;

    /// `success` at once when the socket is already connected; otherwise once it has connected, and `fail` for any
    /// other outcome of the attempt.
    void ConnectSocket(std::function<void()> success, std::function<void()> fail);
    /// Drops a connected socket, with the origin of a failed critical route; does nothing to one that isn't.
    void ForceDisconnect();
    bool IsConnected() const { return _socketHandler->IsConnected(); }
    net::IManagedSocketHandler& SocketHandler() const { return *_socketHandler; }

private:
    void OnSocketDisconnected() { Disconnected(); }

    std::shared_ptr<net::IManagedSocketHandler> _socketHandler;
};

}  // namespace karvex::metagame
