#pragma once

#include <cstdint>

namespace karvex {

/// One piece of work on a thread of its own whose result the main thread takes up later. It counts from its making to
/// its end, so that whoever steps time can tell a wait for such work, which no number of frames makes shorter.
/// Capture it in the work's function: it ends with that function, which `std::async` keeps until its result is taken.
class ThreadWork {
public:
    ThreadWork();
    ThreadWork(ThreadWork&& other) noexcept;
    ThreadWork& operator=(ThreadWork&&) = delete;
    ~ThreadWork();

    /// How many pieces have not ended yet.
    static int Running();
    /// How many were ever begun, by this process.
    static std::uint64_t Begun();

private:
    bool _counts = true;
};

}  // namespace karvex
