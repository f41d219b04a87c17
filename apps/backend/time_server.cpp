#include "backend/time_server.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "backend/services.h"
#include "base/date_time.h"
#include "base/errors.h"

namespace karvex::backend {
namespace {

constexpr std::size_t PacketSize = 48;
/// No leap warning, version 4, server mode.
constexpr std::uint8_t ServerHeader = 0x24;
/// A primary server, as one that keeps its own clock is.
constexpr std::uint8_t Stratum = 1;
/// About a microsecond, as a power of two of seconds.
constexpr std::int8_t Precision = -20;
constexpr int PollMilliseconds = 50;

/// Seconds since 1900 in the high half, the fraction of a second in units of 2^-32 s in the low half.
std::uint64_t NtpTimestamp(DateTime time) {
    constexpr std::int64_t TicksPerSecond = 10'000'000;
    const std::int64_t ticks = (time - DateTime(1900, 1, 1, 0, 0, 0, DateTimeKind::Utc)).Ticks();
    const auto seconds = static_cast<std::uint64_t>(ticks / TicksPerSecond);
    const auto fraction = (static_cast<std::uint64_t>(ticks % TicksPerSecond) << 32) / TicksPerSecond;
    return seconds << 32 | fraction;
}

void PutTimestamp(std::array<std::uint8_t, PacketSize>& packet, std::size_t offset, std::uint64_t timestamp) {
    for (std::size_t index = 0; index < 8; ++index) {
        packet[offset + index] = static_cast<std::uint8_t>(timestamp >> (56 - 8 * index));
    }
}

[[noreturn]] void ThrowIoError(const std::string& what) {
    throw IoError("The time server cannot " + what + ": " + std::generic_category().message(errno));
}

}  // namespace

TimeServer::TimeServer(Services& services, int port) : _services(services) {
    _socket = socket(AF_INET, SOCK_DGRAM, 0);
    if (_socket < 0) ThrowIoError("open a socket");
    sockaddr_in address{.sin_family = AF_INET,
                        .sin_port = htons(static_cast<std::uint16_t>(port)),
                        .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof(address);
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(_socket, generic, size) != 0 || getsockname(_socket, generic, &size) != 0) {
        close(_socket);
        ThrowIoError("listen on port " + std::to_string(port));
    }
    _port = ntohs(address.sin_port);
    _listener = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
}

TimeServer::~TimeServer() {
    _listener.request_stop();
    if (_listener.joinable()) _listener.join();
    close(_socket);
}

void TimeServer::Serve(const std::stop_token& stop) const {
    while (!stop.stop_requested()) {
        pollfd waiting{.fd = _socket, .events = POLLIN};
        if (poll(&waiting, 1, PollMilliseconds) <= 0) continue;

        std::array<std::uint8_t, PacketSize> request{};
        sockaddr_in client{};
        socklen_t size = sizeof(client);
        const ssize_t received =
            recvfrom(_socket, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&client), &size);
        // Anything shorter than a whole request is no request.
        if (received < static_cast<ssize_t>(PacketSize) || !_services.isReachable) continue;

        const std::uint64_t now = NtpTimestamp(_services.Now());
        std::array<std::uint8_t, PacketSize> answer{};
        answer[0] = ServerHeader;
        answer[1] = Stratum;
        answer[2] = request[2];
        answer[3] = static_cast<std::uint8_t>(Precision);
        std::memcpy(&answer[12], "LOCL", 4);
        PutTimestamp(answer, 16, now);
        // The client's transmit time comes back as the origin of the answer.
        std::memcpy(&answer[24], &request[40], 8);
        PutTimestamp(answer, 32, now);
        PutTimestamp(answer, 40, now);
        sendto(_socket, answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&client), size);
    }
}

}  // namespace karvex::backend
