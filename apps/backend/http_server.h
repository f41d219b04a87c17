#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "backend/script.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace karvex::backend {

class Services;

/// Serves the web routes on one loopback address.
class HttpServer {
public:
    HttpServer(Services& services, const std::string& address, int port);
    ~HttpServer();

    /// Ends in "/".
    const std::string& Url() const { return _url; }

private:
    void Serve(const httplib::Request& incoming, httplib::Response& response);
    /// False when the server stops first.
    bool WaitUntilDue(const Reply& reply) const;

    Services& _services;
    std::unique_ptr<httplib::Server> _server;
    std::string _url;
    int _port = 0;
    std::atomic<bool> _isStopping = false;
    std::jthread _listener;
};

}  // namespace karvex::backend
