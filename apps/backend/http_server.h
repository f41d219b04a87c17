#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/script.h"
#include "base/date_time.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace karvex::backend {

class Services;

/// Serves the web routes on one loopback address. On the machine's clock (`isSelfTimed`) an answer held back until
/// later goes out by itself once it is due; on a clock of the host's, only `RunDueWork` lets it go.
class HttpServer {
public:
    HttpServer(Services& services, const std::string& address, int port, bool isSelfTimed);
    ~HttpServer();

    /// Ends in "/".
    const std::string& Url() const { return _url; }

    /// Lets go of the held answers that are due by the stand-in's clock. Each is owed to its client from now on, so a
    /// host that settles after this call waits until the client has it: the answer reaches the next frame however
    /// slow the thread that serves it.
    void RunDueWork();

private:
    /// A request whose answer waits for the host's clock; none is ever due for an answer that never comes.
    struct Held {
        std::optional<DateTime> due;
        std::function<void()> owe;
        bool isLetGo = false;
    };

    void Serve(const httplib::Request& incoming, httplib::Response& response);
    /// False when the server stops first. `owe` runs as a held answer is let go, before this returns.
    bool WaitUntilDue(const Reply& reply, std::function<void()> owe);

    Services& _services;
    const bool _isSelfTimed;
    std::unique_ptr<httplib::Server> _server;
    std::string _url;
    int _port = 0;
    std::atomic<bool> _isStopping = false;
    std::mutex _heldMutex;
    std::condition_variable _heldChanged;
    std::vector<Held*> _held;
    std::jthread _listener;
};

}  // namespace karvex::backend
