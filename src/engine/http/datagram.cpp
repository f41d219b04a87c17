/*
 * Carries one request and one answer over a non-blocking UDP socket, with a detached thread for
 * names that need a look-up. A numeric address is sent to from the constructor; otherwise a later
 * Transfer finds the look-up ready and sends then. After that Transfer polls for the answer, and
 * Deliver hands whatever ended the exchange to the callback. _result is set once, by an answer or
 * a failure, and stops further transfers.
 */
#include "engine/http/datagram.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

namespace karvex {

std::shared_ptr<DatagramExchange> DatagramExchange::Start(const std::string& host, int port, std::string request,
                                                          Callback onDone) {
    auto exchange = std::make_shared<DatagramExchange>(host, port, std::move(request), std::move(onDone));
    network_io::Add(exchange);
    return exchange;
}

DatagramExchange::DatagramExchange(const std::string& host, int port, std::string request, Callback onDone)
    : _port(port), _request(std::move(request)), _onDone(std::move(onDone)) {
    if (const Lookup numeric = LookUp(host, AI_NUMERICHOST); numeric.status == 0) {
        Send(numeric);
        return;
    }
    // Looking a name up blocks and cannot be interrupted, so its thread is left to end by itself.
    std::packaged_task<Lookup()> task([host] { return LookUp(host, 0); });
    _lookup = task.get_future();
    std::thread(std::move(task)).detach();
}

DatagramExchange::~DatagramExchange() {
    if (_socket >= 0) close(_socket);
}

bool DatagramExchange::Transfer() {
    if (_result) return false;
    if (!_lookup.valid()) {
        Receive();
        return _result.has_value();
    }
    if (_lookup.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    // Calling get leaves the future invalid, which is how the next Transfer knows to receive
    // instead.
    Send(_lookup.get());
    return true;
}

void DatagramExchange::Deliver() {
    if (!_result || IsDone()) return;
    const DatagramResult result = *_result;
    // Emptying _onDone first makes IsDone true inside the callback and keeps a second Deliver from
    // calling it again.
    std::exchange(_onDone, nullptr)(result);
}

bool DatagramExchange::AwaitsLoopback() const {
    return _isLoopback && !_result;
}

DatagramExchange::Lookup DatagramExchange::LookUp(const std::string& host, int flags) {
    const addrinfo wanted{.ai_flags = flags, .ai_family = AF_INET, .ai_socktype = SOCK_DGRAM};
    addrinfo* found = nullptr;
    Lookup lookup{.status = getaddrinfo(host.c_str(), nullptr, &wanted, &found)};
    if (lookup.status != 0) return lookup;
    lookup.address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return lookup;
}

void DatagramExchange::Send(Lookup lookup) {
    if (lookup.status != 0) {
        const bool hasNoAddress = lookup.status == EAI_NODATA || lookup.status == EAI_ADDRFAMILY;
        _result = {.outcome = hasNoAddress ? DatagramResult::Outcome::NoAddress : DatagramResult::Outcome::LookupFailed,
                   .error = gai_strerror(lookup.status)};
        return;
    }
    _isLoopback = ntohl(lookup.address) >> IN_CLASSA_NSHIFT == IN_LOOPBACKNET;
    const sockaddr_in peer{.sin_family = AF_INET, .sin_port = htons(_port), .sin_addr = {lookup.address}};
    _socket = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Connecting a UDP socket sends nothing; it fixes the peer, so that recv takes only that
    // peer's datagrams and can report a refused port.
    if (_socket < 0 || connect(_socket, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) != 0 ||
        send(_socket, _request.data(), _request.size(), 0) < 0) {
        FailWithSocketError();
    }
}

void DatagramExchange::Receive() {
    char answer[2048];
    const ssize_t size = recv(_socket, answer, sizeof(answer), 0);
    // An empty datagram is an answer too. With nothing there yet, _result stays empty and the next
    // Transfer tries again.
    if (size >= 0) {
        _result = {.answer = std::string(answer, size)};
    } else if (errno != EAGAIN && errno != EINTR) {
        FailWithSocketError();
    }
}

void DatagramExchange::FailWithSocketError() {
    _result = {.outcome = DatagramResult::Outcome::SocketError, .error = std::generic_category().message(errno)};
}

}  // namespace karvex
