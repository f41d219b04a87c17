#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace karvex::drive {

/// A chat broker of the run's own: the machine's MQTT broker program, started on a free loopback port and stopped
/// with the run, so that the stand-in can name it to the game. Its configuration and log are in a temporary folder.
class ChatBroker {
public:
    static constexpr std::string_view Program = "/usr/sbin/mosquitto";

    /// Whether the machine has the program.
    static bool Available();

    /// Starts it and waits until it listens; throws DriveError when it cannot.
    ChatBroker();
    ~ChatBroker();
    ChatBroker(const ChatBroker&) = delete;
    ChatBroker& operator=(const ChatBroker&) = delete;

    /// "127.0.0.1:port".
    std::string Address() const { return "127.0.0.1:" + std::to_string(_port); }
    std::uint16_t Port() const { return _port; }

private:
    /// Starts it on a port that was free a moment ago; false when it went away or did not listen.
    bool TryStart(std::uint16_t port);
    void Stop();

    std::filesystem::path _folder;
    std::uint16_t _port = 0;
    pid_t _pid = 0;
};

}  // namespace karvex::drive
