#pragma once

#include <cstddef>
#include <cstdint>

namespace karvex::loopback_traffic {

/// A TCP connection on the loopback address, by its two ports.
struct Link {
    std::uint16_t clientPort = 0;
    std::uint16_t serverPort = 0;

    auto operator<=>(const Link&) const = default;
};

enum class End { Client, Server };

/// Counts, for each connection between two parts of this one process, what each end has handed to its socket and what
/// it has taken in and acted on, so that a host that steps time can wait until the two ends have caught up with each
/// other before it moves the clock: bytes on a stream of messages, requests and answers on a web connection. Each end
/// says when it opens and closes its side, and a server of this process says where it listens. A connection is waited
/// for while its client is open and its server either has yet to take it on a port where this process listens, or is
/// open and has yet to act on what it was sent, or has sent what the client has yet to take in; so that a peer
/// elsewhere, and one that has let a request go unanswered, never is. Safe to call from any thread.

/// A server of this process listens on the port, until it stops: it takes each connection made to it by itself.
void Listen(std::uint16_t port);
void StopListening(std::uint16_t port);

void Open(Link link, End end);
/// Nothing is owed on the connection any more. Its counts are forgotten once neither end is open.
void Close(Link link, End end);
void Sent(Link link, End from, std::size_t bytes);
/// Bytes that the end has read and acted on: the server has answered them, the client has them ready to deliver.
void Taken(Link link, End by, std::size_t bytes);
/// Whether the client of the connection is open and its server has yet to take the connection, to act on what it was
/// sent or to have what it sent taken in.
bool IsOwed(Link link);
/// Whether the server of the connection is one of this process: it has taken the connection, or one listens on its
/// port. Such a server is waited for only while it owes something, as one that holds its answer back owes nothing yet.
bool IsServedInThisProcess(Link link);
/// How many connections are counted, for tests.
std::size_t Count();

}  // namespace karvex::loopback_traffic
