#pragma once

#include <chrono>
#include <memory>

namespace karvex {

/// Something that talks to the network without blocking and is served once a frame.
class IoSource {
public:
    virtual ~IoSource() = default;

    /// Moves whatever bytes can move right now and keeps the results. Calls nobody back.
    /// Answers whether anything happened.
    virtual bool Transfer() = 0;
    /// Hands the kept results to their callbacks and applies time-outs.
    virtual void Deliver() = 0;
    /// Whether a peer on this machine still owes an answer.
    virtual bool AwaitsLoopback() const = 0;
    /// Whether what it awaits is work of this machine that ends by itself, such as a thread's: a settling driver waits
    /// for it far longer than for a peer, so that a slow thread never lets a frame start without what it made.
    virtual bool EndsByItself() const { return false; }
    /// Whether a peer that runs in this very process has yet to act on what this source sent it, or this source to
    /// take in what the peer sent back. The peer's own thread ends that by itself, however loaded the machine, so a
    /// settling driver waits for it as for work that ends by itself; a peer elsewhere is never owed this way.
    virtual bool IsOwedInThisProcess() const { return false; }
};

namespace network_io {

/// Serves the source from now on, for as long as someone else keeps it alive.
void Add(std::weak_ptr<IoSource> source);

/// Serves every source; the engine calls it at the start of each frame.
void Pump();

/// A driver that steps time and settles between frames says so: a frame then delivers only what the last settling
/// took in, and moves no bytes of its own, so that an answer reaches the same frame however fast its peer's thread
/// is. Until the engine ends.
void SetSettledBetweenFrames(bool settled);

/// Whether a loopback peer owes an answer that has not already been waited for in vain.
bool IsPending();

/// Lets loopback I/O finish without advancing any clock, so that its results are delivered by the next frame. A driver
/// that steps time calls this between frames. It gives up on a source that stays silent for `patience` of wall time,
/// and does not wait for that source again until it has stirred: a stalled server costs one wait, not one for each
/// frame. Work that ends by itself, and a peer of this process that owes what it has been sent, are waited for up to
/// `WorkPatience`, and then given up on in the same way.
void Settle(std::chrono::milliseconds patience = std::chrono::seconds(1));

/// How long `Settle` waits for work that ends by itself, at the least.
inline constexpr std::chrono::seconds WorkPatience{120};

/// As `Settle`, for the work that ends by itself only: what a thread of this machine makes is delivered by the next
/// frame, whatever the network owes.
void SettleWork();

}  // namespace network_io
}  // namespace karvex
