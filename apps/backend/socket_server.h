#pragma once

#include <memory>

#include "base/json.h"

namespace karvex::backend {

class Services;

/// The game server's side of docs/protocol.md, on a thread of its own. Each call has taken effect when it returns.
class SocketServer {
public:
    SocketServer(Services& services, int port);
    ~SocketServer();

    int Port() const;
    void Broadcast(const JsonValue& envelope);
    void CloseConnections();
    void SendDueAnswers();

private:
    class Loop;
    std::unique_ptr<Loop> _loop;
};

}  // namespace karvex::backend
