#include "base/loopback_traffic.h"

#include <array>
#include <map>
#include <mutex>

namespace karvex::loopback_traffic {
namespace {

struct Counts {
    std::array<bool, 2> isOpen{};
    bool isServerSeen = false;
    std::array<std::size_t, 2> sent{};
    std::array<std::size_t, 2> taken{};
};

struct Ledger {
    std::mutex mutex;
    std::map<Link, Counts> links;
    /// How many servers listen on each port.
    std::map<std::uint16_t, int> listening;
};

// Never destroyed: a server that a static holds (a benchmark's worlds) stops listening as the program exits, which may
// be after a ledger made later than that static would have been destroyed.
Ledger& TheLedger() {
    static Ledger* const ledger = new Ledger;
    return *ledger;
}

std::size_t Index(End end) {
    return end == End::Client ? 0 : 1;
}

}  // namespace

void Listen(std::uint16_t port) {
    Ledger& ledger = TheLedger();
    const std::scoped_lock lock(ledger.mutex);
    ++ledger.listening[port];
}

void StopListening(std::uint16_t port) {
    Ledger& ledger = TheLedger();
    const std::scoped_lock lock(ledger.mutex);
    const auto found = ledger.listening.find(port);
    if (found != ledger.listening.end() && --found->second <= 0) ledger.listening.erase(found);
}

void Open(Link link, End end) {
    Ledger& ledger = TheLedger();
    const std::scoped_lock lock(ledger.mutex);
    Counts& counts = ledger.links[link];
    counts.isOpen[Index(end)] = true;
    counts.isServerSeen |= end == End::Server;
}

void Close(Link link, End end) {
    Ledger& ledger = TheLedger();
    const std::scoped_lock lock(ledger.mutex);
    const auto found = ledger.links.find(link);
    if (found == ledger.links.end()) return;
    Counts& counts = found->second;
    counts.isOpen[Index(end)] = false;
    if (!counts.isOpen[0] && !counts.isOpen[1]) ledger.links.erase(found);
}

void Sent(Link link, End from, std::size_t bytes) {
    Ledger& ledger = TheLedger();
    const std::scoped_lock lock(ledger.mutex);
    // An end that has not said that it opened, or has closed, counts nothing: no entry outlives its connection.
    const auto found = ledger.links.find(link);
    if (found != ledger.links.end() && found->second.isOpen[Index(from)]) found->second.sent[Index(from)] += bytes;
}

void Taken(Link link, End by, std::size_t bytes) {
    Ledger& ledger = TheLedger();
    const std::scoped_lock lock(ledger.mutex);
    const auto found = ledger.links.find(link);
    if (found != ledger.links.end() && found->second.isOpen[Index(by)]) found->second.taken[Index(by)] += bytes;
}

bool IsOwed(Link link) {
    Ledger& ledger = TheLedger();
    const std::scoped_lock lock(ledger.mutex);
    const auto found = ledger.links.find(link);
    if (found == ledger.links.end()) return false;
    const Counts& counts = found->second;
    if (!counts.isOpen[0]) return false;
    // The listening server's thread takes the connection by itself; none listens elsewhere as far as this knows.
    if (!counts.isServerSeen) return ledger.listening.contains(link.serverPort);
    // What a server sent before it closed still reaches its client.
    return (counts.isOpen[1] && counts.sent[0] > counts.taken[1]) || counts.sent[1] > counts.taken[0];
}

bool IsServedInThisProcess(Link link) {
    Ledger& ledger = TheLedger();
    const std::scoped_lock lock(ledger.mutex);
    const auto found = ledger.links.find(link);
    return (found != ledger.links.end() && found->second.isServerSeen) || ledger.listening.contains(link.serverPort);
}

std::size_t Count() {
    Ledger& ledger = TheLedger();
    const std::scoped_lock lock(ledger.mutex);
    return ledger.links.size();
}

}  // namespace karvex::loopback_traffic
