#include "base/frame_pace.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/errors.h"
#include "base/files.h"
#include "support/base/scratch_folder.h"

namespace karvex {
namespace {

using namespace std::chrono_literals;

/// Whether the count comes to the value, and then stays there for a while: a thread that is to stop there has had
/// time to go on, however slowly it was let go before.
bool ComesToAndStays(const std::atomic<int>& count, int value) {
    for (const auto end = std::chrono::steady_clock::now() + 60s; count < value;) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    std::this_thread::sleep_for(100ms);
    return count == value;
}

// A seat that runs ahead waits for the others to begin the frame before, an empty seat holds everyone up until its
// game comes, and the slowest count, which a stand-in's clock follows, is the least of the seats and never goes back.
TEST(FramePace, NoSeatBeginsAFrameBeforeTheOthersHaveBegunTheOneBefore) {
    const ScratchFolder scratch("pace");
    FramePace::Create(scratch / "pace", 2);
    FramePace fast(scratch / "pace");
    FramePace slow(scratch / "pace");
    const FramePace host(scratch / "pace");
    fast.Sit(0);
    EXPECT_EQ(host.SlowestFrames(), 0);

    std::atomic<int> begun = 0;
    std::jthread ahead([&] {
        for (int frame = 0; frame < 5; ++frame) {
            fast.BeginFrame();
            ++begun;
        }
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(begun, 0) << "the second seat is empty, and its game may come at any time";
    slow.Sit(1);
    EXPECT_TRUE(ComesToAndStays(begun, 1));
    EXPECT_EQ(host.SlowestFrames(), 0);
    slow.BeginFrame();
    slow.BeginFrame();
    EXPECT_TRUE(ComesToAndStays(begun, 3));
    EXPECT_EQ(host.SlowestFrames(), 2);

    // The slow one leaves: the other runs on alone, and the slowest count stays where it was.
    slow.Leave();
    ahead.join();
    EXPECT_EQ(begun, 5);
    EXPECT_GE(host.SlowestFrames(), 2);
}

// A game whose process ends without leaving its seat, as a crash would, holds nobody up, even while its parent has yet
// to wait for it.
TEST(FramePace, ASeatWhoseProcessHasEndedHoldsNobodyUp) {
    const ScratchFolder scratch("pace");
    FramePace::Create(scratch / "pace", 2);
    const pid_t child = fork();
    if (child == 0) {
        FramePace gone(scratch / "pace");
        gone.Sit(1);
        _exit(0);  // no destructor runs, so the seat is never left
    }
    ASSERT_GT(child, 0);
    FramePace stays(scratch / "pace");
    stays.Sit(0);
    const FramePace host(scratch / "pace");
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 3; ++frame) stays.BeginFrame();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    // Whether the process lives is looked at every 50 ms.
    while (host.SlowestFrames() < 3 && std::chrono::steady_clock::now() - start < 60s)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(host.SlowestFrames(), 3);
    waitpid(child, nullptr, 0);
}

TEST(FramePace, RefusesAFileThatIsNoPaceAndASeatThatIsTakenOrMissing) {
    const ScratchFolder scratch("pace");
    WriteFileAtomically(scratch / "other", "not a pace");
    EXPECT_THROW(FramePace(scratch / "other"), IoError);
    EXPECT_THROW(FramePace(scratch / "missing"), IoError);
    EXPECT_THROW(FramePace::Create(scratch / "pace", FramePace::MostSeats + 1), IoError);
    FramePace::Create(scratch / "pace", 2);
    FramePace first(scratch / "pace");
    FramePace second(scratch / "pace");
    first.Sit(0);
    EXPECT_THROW(second.Sit(0), IoError);
    EXPECT_THROW(second.Sit(2), IoError);
    EXPECT_THROW(first.Sit(1), IoError);
}

}  // namespace
}  // namespace karvex
