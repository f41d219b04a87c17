#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>

namespace karvex {

/// Frames that several processes of one machine step together, such as games that play against one stand-in: none
/// begins a frame before every other has begun the one before it, so that the time of each, which moves a frame at a
/// time, is the time of all, however loaded the machine is and however long each one takes to start. A stand-in
/// whose clock follows the slowest of them (`SlowestFrames`) then never runs ahead of any game either.
///
/// The processes share a small file, which whoever starts them makes for a number of seats; each process takes a seat
/// of its own. A seat not yet taken holds the others up, as its game has yet to start; one that its holder has left,
/// or whose process has ended, holds nobody up.
class FramePace {
public:
    static constexpr int MostSeats = 8;

    /// Makes the file, every seat empty. Throws IoError.
    static void Create(const std::filesystem::path& file, int seats);

    /// Opens a file made by `Create`. Throws IoError when there is none or it is not such a file.
    explicit FramePace(const std::filesystem::path& file);
    /// Leaves the seat taken, if any.
    ~FramePace();
    FramePace(const FramePace&) = delete;
    FramePace& operator=(const FramePace&) = delete;

    /// Takes the seat for this process: from now on the others wait for its frames. Throws IoError for a seat that
    /// the file does not have or that another process holds.
    void Sit(int seat);
    /// Waits until every other seat has begun as many frames as this one has, and counts the frame about to begin.
    void BeginFrame();
    /// From now on the others go on without this process.
    void Leave();

    /// How many frames the slowest of the seats still held has begun: 0 until every seat is taken. It never goes
    /// back, not even when the slowest leaves.
    std::int64_t SlowestFrames() const;

private:
    struct Shared;

    /// Whether the seat no longer holds anyone up: left, or its process is gone.
    bool IsGone(int seat) const;

    Shared* _shared = nullptr;
    int _seat = -1;
    mutable std::atomic<std::int64_t> _slowest{0};
    mutable std::atomic<std::int64_t> _lastLook{0};
    /// The seats whose processes have been seen to end.
    mutable std::array<std::atomic<bool>, MostSeats> _ended{};
};

}  // namespace karvex
