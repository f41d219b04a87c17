#include "drive/chat_broker.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <utility>

#include "base/files.h"
#include "drive/driver.h"

namespace karvex::drive {
namespace {

sockaddr_in Loopback(std::uint16_t port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

/// A loopback port that nothing listens on just now; 0 when none could be had.
std::uint16_t FreePort() {
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0) return 0;
    const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    close(probe);
    return bound ? ntohs(address.sin_port) : 0;
}

bool Accepts(std::uint16_t port) {
    sockaddr_in address = Loopback(port);
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0) return false;
    const bool connected = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return connected;
}

/// The broker drops to another user when it starts as root; it stays the user who runs the game.
std::string UserName() {
    const passwd* user = getpwuid(geteuid());
    return user && user->pw_name ? user->pw_name : "root";
}

}  // namespace

bool ChatBroker::Available() {
    return access(std::string(Program).c_str(), X_OK) == 0;
}

ChatBroker::ChatBroker() {
    if (!Available()) throw DriveError(fmt::format("there is no chat broker on this machine ({})", Program));
    std::string pattern = std::filesystem::temp_directory_path() / "karvex-broker-XXXXXX";
    if (!mkdtemp(pattern.data())) throw DriveError("cannot create " + pattern);
    _folder = pattern;
    // Another program may take the port between the probe and the broker's start: then another port.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (TryStart(FreePort())) return;
    }
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
    throw DriveError(fmt::format("the chat broker did not start; see {}", (_folder / "broker.log").string()));
}

ChatBroker::~ChatBroker() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

bool ChatBroker::TryStart(std::uint16_t port) {
    Stop();
    if (port == 0) return false;
    _port = port;
    const std::filesystem::path log = _folder / "broker.log";
    std::string program(Program), flag = "-c", file = _folder / "broker.conf";
    WriteFileAtomically(file, fmt::format("user {}\nlog_dest file {}\nlistener {} 127.0.0.1\nallow_anonymous true\n",
                                          UserName(), log.string(), port));
    char* arguments[] = {program.data(), flag.data(), file.data(), nullptr};
    // What it prints before it reads its configuration goes to the log too, not among the script's output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawn(&_pid, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        _pid = 0;
        return false;
    }
    // The broker is a process of the machine and starts in the wall's time, whatever the game's clock, however long a
    // loaded machine takes: it either listens or ends, as it does when another program has taken the port.
    for (;;) {
        if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
            _pid = 0;
            return false;
        }
        if (Accepts(port)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ChatBroker::Stop() {
    if (_pid == 0) return;
    kill(_pid, SIGTERM);
    waitpid(std::exchange(_pid, 0), nullptr, 0);
}

}  // namespace karvex::drive
