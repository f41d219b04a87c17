#pragma once

#include <memory>
#include <string>

#include "backend/routes.h"

namespace karvex::backend {

class Services;

/// The game server's and the match server's side of docs/protocol.md, one port each, on a thread of their own. The
/// work that routes leave for later runs there too, when the stand-in's clock says that it is due. Each call has taken
/// effect when it returns.
class SocketServer {
public:
    /// 0 takes any free port. Self-timed, the thread runs the due work by itself; otherwise only `RunDueWork` does, so
    /// that a host that moves the clock decides when, and a driven run comes out the same every time.
    SocketServer(Services& services, int gamePort, int matchPort, bool isSelfTimed);
    ~SocketServer();

    int Port(Endpoint endpoint) const;
    /// As a route's push to a player, to a match or to everyone would go; there is no asker.
    void Push(Endpoint endpoint, const Outbox::Push& push);
    /// Sends `kick` on every connection, then closes them all.
    void Kick();
    void CloseConnections();
    /// Carries out what a route asked of the sockets when it ran without a connection: its pushes to the asker are
    /// lost, the others go out, and its work for later is scheduled.
    void Deliver(Outbox& outbox, const Session& session);
    /// Runs the work that is due now.
    void RunDueWork();

private:
    class Loop;
    std::unique_ptr<Loop> _loop;
};

}  // namespace karvex::backend
