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
};

namespace network_io {

/// Serves the source from now on, for as long as someone else keeps it alive.
void Add(std::weak_ptr<IoSource> source);

/// Serves every source; the engine calls it at the start of each frame.
void Pump();

/// Whether a loopback peer owes an answer that has not already been waited for in vain.
bool IsPending();

/// Lets loopback I/O finish without advancing any clock, so that its results are delivered by the next frame. A driver
/// that steps time calls this between frames. It gives up on a source that stays silent for `patience` of wall time,
/// and does not wait for that source again until it has stirred: a stalled server costs one wait, not one for each
/// frame.
void Settle(std::chrono::milliseconds patience = std::chrono::seconds(1));

}  // namespace network_io
}  // namespace karvex
