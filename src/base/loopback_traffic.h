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

/// Counts, for each connection between two parts of this one process, the bytes that each end has handed to its socket
/// and the bytes that it has taken in and acted on, so that a host that steps time can wait until the two ends have
/// caught up with each other before it moves the clock. Each end says when it opens and closes its side; a connection
/// is waited for only while both of its ends are in this process and open, so that a peer elsewhere never is. Safe to
/// call from any thread.

void Open(Link link, End end);
/// Nothing is owed on the connection any more. Its counts are forgotten once neither end is open.
void Close(Link link, End end);
void Sent(Link link, End from, std::size_t bytes);
/// Bytes that the end has read and acted on: the server has answered them, the client has them ready to deliver.
void Taken(Link link, End by, std::size_t bytes);
/// Whether either end has yet to take in what the other has sent.
bool IsOwed(Link link);
/// How many connections are counted, for tests.
std::size_t Count();

}  // namespace karvex::loopback_traffic
