/*
 * Runs the broker program as a child process on a loopback port chosen at construction. Start
 * writes the configuration, spawns the program and polls the port until it answers. A process id
 * of 0 means that no child is running, and Stop, Pause and Resume rely on that.
 */
#include "support/engine/local_broker.h"

#include <arpa/inet.h>
#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "base/files.h"

namespace karvex {
namespace {

uint16_t TryPort(int (*operation)(int, const sockaddr*, socklen_t), uint16_t port) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    // getsockname overwrites the address with the socket's own end. After bind to port 0 that is
    // the port the system picked; after connect it is the local port, so Accepts only checks that
    // it is not 0.
    const bool worked = operation(probe, generic, size) == 0 && getsockname(probe, generic, &size) == 0;
    close(probe);
    return worked ? ntohs(address.sin_port) : 0;
}

}  // namespace

// The log path is built from the member, since the parameter has already been moved from.
LocalBroker::LocalBroker(std::filesystem::path folder)
    : _folder(std::move(folder)), _log(_folder / "broker.log"), _port(TryBind(0)) {}

bool LocalBroker::Available() {
    return access(std::string(Program).c_str(), X_OK) == 0;
}

uint16_t LocalBroker::TryBind(uint16_t port) {
    return TryPort(bind, port);
}

bool LocalBroker::Accepts(uint16_t port) {
    return TryPort(connect, port) != 0;
}

bool LocalBroker::Start(std::string_view options) {
    Stop();
    std::string program(Program), flag = "-c", file = _folder / "broker.conf";
    WriteFileAtomically(file, fmt::format("user root\nlog_type debug\nlog_dest file {}\nlistener {} 127.0.0.1\n{}\n",
                                          _log.string(), _port, options));
    char* arguments[] = {program.data(), flag.data(), file.data(), nullptr};
    if (posix_spawn(&_pid, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        // A failed spawn leaves the id unspecified, and Stop must not signal it.
        _pid = 0;
        return false;
    }
    // The broker lives in wall time: this waits for it without any game clock, for as long as a loaded machine takes
    // it to start, until it either listens or ends, as it does when it cannot.
    while (!Accepts(_port)) {
        // WNOHANG answers 0 while the child runs. Once it has ended, this call reaps it, so the id
        // is cleared before the system can give it to another process.
        if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
            _pid = 0;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void LocalBroker::Stop() {
    if (_pid == 0) return;
    // SIGKILL ends even a child that Pause has stopped.
    kill(_pid, SIGKILL);
    waitpid(std::exchange(_pid, 0), nullptr, 0);
}

void LocalBroker::Pause() {
    if (_pid != 0) kill(_pid, SIGSTOP);
}

void LocalBroker::Resume() {
    if (_pid != 0) kill(_pid, SIGCONT);
}

}  // namespace karvex
