#include "engine/http/network_io.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/scene/global.h"

namespace karvex::network_io {
namespace {

constexpr std::chrono::microseconds SettleInterval{100};

struct Entry {
    std::weak_ptr<IoSource> source;
    bool stalled = false;  // waited for in vain, and silent since
};

Global<std::vector<Entry>> entries;
/// Set by a driver that settles between frames: the frames then only deliver what the settling took in.
Global<bool> settledBetweenFrames{false};

bool IsAwaited(const Entry& entry) {
    const auto source = entry.source.lock();
    return source && !entry.stalled && source->AwaitsLoopback();
}

/// A slow thread of this process, not a silent peer: worth waiting for however long the machine takes.
bool EndsByItself(const IoSource& source) {
    return source.EndsByItself() || source.IsOwedInThisProcess();
}

bool TransferAll() {
    bool stirred = false;
    for (Entry& entry : *entries) {
        if (const auto source = entry.source.lock(); source && source->Transfer()) {
            entry.stalled = false;
            stirred = true;
        }
    }
    return stirred;
}

}  // namespace

void Add(std::weak_ptr<IoSource> source) {
    entries->push_back({std::move(source)});
}

void SetSettledBetweenFrames(bool settled) {
    *settledBetweenFrames = settled;
}

void Pump() {
    std::erase_if(*entries, [](const Entry& entry) { return entry.source.expired(); });
    // Between settlings a peer's thread may or may not have answered by now: taking in what it has sent would give
    // the answer to a request sent earlier in this frame to this frame on a loaded machine and to the next one on an
    // idle one.
    if (!*settledBetweenFrames) TransferAll();
    // Callbacks may add sources; those wait for the next frame.
    const std::size_t count = entries->size();
    for (std::size_t i = 0; i < count; ++i) {
        if (const auto source = (*entries)[i].source.lock()) {
            source->Deliver();
        }
    }
}

bool IsPending() {
    return std::ranges::any_of(*entries, IsAwaited);
}

namespace {

void SettleSome(bool onlyWork, std::chrono::milliseconds patience) {
    using WallClock = std::chrono::steady_clock;
    const auto workPatience = std::max<std::chrono::milliseconds>(patience, WorkPatience);
    const auto awaited = [onlyWork](const Entry& entry) {
        return IsAwaited(entry) && (!onlyWork || entry.source.lock()->EndsByItself());
    };
    auto start = WallClock::now();
    while (std::ranges::any_of(*entries, awaited)) {
        const auto now = WallClock::now();
        if (TransferAll()) {
            start = WallClock::now();
        } else if (now < start + patience) {
            std::this_thread::sleep_for(SettleInterval);
        } else {
            const bool givingUpOnWork = now >= start + workPatience;
            bool waitingForWork = false;
            for (Entry& entry : *entries) {
                if (!awaited(entry)) continue;
                if (EndsByItself(*entry.source.lock()) && !givingUpOnWork) {
                    waitingForWork = true;
                } else {
                    entry.stalled = true;
                }
            }
            if (waitingForWork) std::this_thread::sleep_for(SettleInterval);
        }
    }
    // What the last round left to send goes out, and what has come since is taken in, for the next frame to deliver:
    // a driver's frames move no bytes themselves. Work alone has been taken in by the rounds that waited for it.
    if (!onlyWork) TransferAll();
}

}  // namespace

void Settle(std::chrono::milliseconds patience) {
    SettleSome(false, patience);
}

void SettleWork() {
    SettleSome(true, WorkPatience);
}

}  // namespace karvex::network_io
