#pragma once

#include <thread>

namespace karvex::backend {

class Services;

/// Answers SNTP requests on a loopback UDP port with the stand-in's clock, from a thread of its own. While the
/// services are unreachable it answers nothing, as an NTP server out of reach would.
class TimeServer {
public:
    /// Throws IoError when the port cannot be opened. 0 takes any free port.
    TimeServer(Services& services, int port);
    ~TimeServer();
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    int Port() const { return _port; }

private:
    void Serve(const std::stop_token& stop) const;

    Services& _services;
    int _socket = -1;
    int _port = 0;
    std::jthread _listener;
};

}  // namespace karvex::backend
