#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <chrono>
#include <future>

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

}  // namespace
}  // namespace karvex
