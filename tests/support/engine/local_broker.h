#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace karvex {

/// A real MQTT broker of its own on a free loopback port, for as long as it lives. Tests skip when the machine has no
/// broker program: `if (!LocalBroker::Available()) GTEST_SKIP()`.
class LocalBroker {
public:
    static constexpr std::string_view Program = "/usr/sbin/mosquitto";

    /// Its configuration and log go into the folder.
    explicit LocalBroker(std::filesystem::path folder);
    ~LocalBroker() { Stop(); }
    LocalBroker(const LocalBroker&) = delete;

    static bool Available();
    /// Binds to or connects with the loopback port, and answers the port in use; 0 when that failed.
    static uint16_t TryBind(uint16_t port);
    static bool Accepts(uint16_t port);

    /// Starts it with these lines of configuration, and waits until it listens; false when it does not.
    bool Start(std::string_view options = "allow_anonymous true");
    void Stop();
    /// Stops and resumes it without closing its connections.
    void Pause();
    void Resume();

    uint16_t Port() const { return _port; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(_port); }
    const std::filesystem::path& LogFile() const { return _log; }
    pid_t Pid() const { return _pid; }

private:
    std::filesystem::path _folder;
    std::filesystem::path _log;
    uint16_t _port = 0;
    pid_t _pid = 0;
};

}  // namespace karvex
