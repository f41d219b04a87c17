#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "engine/http/network_io.h"
#include "engine/scene/background_work.h"
#include "engine/scene/thread_work.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

using Stepping = EngineTest;

// However many frames it steps, a stepped wait cannot say when a thread will be done: it refuses, and says what to use.
TEST_F(Stepping, AStepByStepWaitRefusesWhileAThreadWorksAndTheWallClockWaitWaits) {
    std::promise<void> release;
    std::future<bool> work = std::async(std::launch::async, [counted = ThreadWork(), go = release.get_future()] {
        go.wait();
        return true;
    });
    testing::TestPartResultArray failures;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        EXPECT_FALSE(StepUntil([] { return false; }));
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_THAT(failures.GetTestPartResult(0).message(), testing::HasSubstr("wait with StepUntilOnTheWall"));
    EXPECT_EQ(Time::FrameCount(), 0);

    release.set_value();
    EXPECT_TRUE(
        StepUntilOnTheWall([&] { return work.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(work.get());
    EXPECT_EQ(ThreadWork::Running(), 0) << "taken up, the work's result ends its count";
    const int frames = Time::FrameCount();
    EXPECT_TRUE(StepUntil([&] { return Time::FrameCount() == frames + 3; }));
}

// Work handed to a thread through the background work is waited for before the next frame, however much longer than a
// silent peer is waited for it takes, so that a frame count says when it ends.
TEST_F(Stepping, TheFrameAfterBackgroundWorkBeganHasWhatItMadeHoweverSlowTheThread) {
    static constexpr auto Slow = std::chrono::milliseconds(1500);
    std::future<int> made = background_work::Start([] {
        std::this_thread::sleep_for(Slow);
        return 7;
    });
    std::future<void> failed = background_work::Start([] {
        std::this_thread::sleep_for(Slow);
        throw std::runtime_error("no such file");
    });
    bool finished = false;
    background_work::Run([&finished] {
        std::this_thread::sleep_for(Slow);
        return std::function<void()>([&finished] { finished = true; });
    });
    StepFrames(1);
    ASSERT_EQ(made.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(made.get(), 7);
    ASSERT_EQ(failed.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_THROW(failed.get(), std::runtime_error);
    EXPECT_TRUE(finished) << "what finishes it runs on the main thread in that frame";
    EXPECT_EQ(ThreadWork::Running(), 0);
    EXPECT_TRUE(StepUntil([&] { return Time::FrameCount() == 3; })) << "a wait by frames is not refused for it";
}

/// A peer whose thread answers when told; the game takes the answer in when it moves its bytes, and acts on it after.
class Peer final : public IoSource {
public:
    void Answer() { _answered = true; }
    int Delivered() const { return _delivered; }

    bool Transfer() override { return _answered && !std::exchange(_taken, true); }
    void Deliver() override {
        if (_taken && _delivered == 0) ++_delivered;
    }
    bool AwaitsLoopback() const override { return !_taken; }
    bool IsOwedInThisProcess() const override { return _answered && !_taken; }

private:
    bool _answered = false;
    bool _taken = false;
    int _delivered = 0;
};

// A frame of a driver that settles before it reaches what the settling took in, and nothing that a thread of a peer or
// of the game happens to have finished while the frame ran, however fast that thread was; a game on its own takes in
// at the start of the frame what has come by then.
TEST_F(Stepping, AFrameThatADriverSettledForDeliversWhatTheSettlingTookInAndNotWhatCameWhileItRan) {
    const auto alone = std::make_shared<Peer>();
    network_io::Add(alone);
    alone->Answer();
    network_io::Pump();
    EXPECT_EQ(alone->Delivered(), 1) << "a game that nobody settles for takes in what has come as its frame begins";

    network_io::SetSettledBetweenFrames(true);
    const auto peer = std::make_shared<Peer>();
    network_io::Add(peer);
    peer->Answer();  // as a request sent earlier in the frame is answered at once by the peer's thread
    network_io::Pump();
    EXPECT_EQ(peer->Delivered(), 0) << "the frame in which the request left";
    network_io::Settle();
    network_io::Pump();
    EXPECT_EQ(peer->Delivered(), 1) << "the next frame";

    bool finished = false;
    background_work::Run([&finished] { return std::function<void()>([&finished] { finished = true; }); });
    // The thread's count ends just before it hands over its end: the check below is the fault's only while the thread
    // has ended, and holds however the threads run.
    for (int spins = 0; ThreadWork::Running() > 0 || spins < 1000; ++spins) std::this_thread::yield();
    network_io::Pump();
    EXPECT_FALSE(finished) << "work that ended while the frame ran is the next frame's";
    network_io::Settle();
    network_io::Pump();
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace karvex
