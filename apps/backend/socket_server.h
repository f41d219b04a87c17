#pragma once

#include <memory>
#include <string>

#include "backend/routes.h"

namespace karvex::backend {

class Services;

/// The game server's and the match server's side of docs/protocol.md, one port each, on a thread of their own. The
/// thread also runs the work that routes leave for later, when the stand-in's clock says that it is due. Each call has
/// taken effect when it returns.
class SocketServer {
public:
    /// 0 takes any free port.
    SocketServer(Services& services, int gamePort, int matchPort);
    ~SocketServer();

    int Port(Endpoint endpoint) const;
    /// As a route's push to a player, to a match or to everyone would go; there is no asker.
    void Push(Endpoint endpoint, const Outbox::Push& push);
    /// Sends `kick` on every connection, then closes them all.
    void Kick();
    void CloseConnections();
    /// Runs the work that is due now. The thread does it by itself too; call this after moving the clock.
    void RunDueWork();

private:
    class Loop;
    std::unique_ptr<Loop> _loop;
};

}  // namespace karvex::backend
