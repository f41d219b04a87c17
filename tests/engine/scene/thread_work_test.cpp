#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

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

}  // namespace
}  // namespace karvex
