#include <gmock/gmock.h>

#include "engine/scene/time.h"
#include "game/app/boot/task_barrier.h"
#include "game/app/services/retry_data_fetcher.h"
#include "support/engine/engine_test.h"

namespace karvex::app {
namespace {

TEST(TaskBarrier, RunsItsCallbacksOnceWhenTheLastTaskIsDone) {
    TaskBarrier barrier;
    std::string ran;
    barrier.AddTasks({"a", "b"});
    barrier.AddCompletionCallback([&] { ran += "1"; });
    barrier.AddCompletionCallback([&] { ran += "2"; });

    for (const char* key : {"b", "b", "unknown"}) barrier.SetTaskDone(key);
    EXPECT_EQ(ran, "");
    barrier.SetTaskDone("a");
    barrier.SetTaskDone("a");
    EXPECT_EQ(ran, "12");
}

/// Fails before it returns, as a request does offline.
struct OfflineFetcher : IDataFetcher {
    void Fetch() override {
        seconds.push_back(static_cast<int>(Time::RealtimeSinceStartup()));
        (isOnline ? FetchSucceeded : FetchFailed)();
    }
    bool IsDataFetched() const override { return isOnline; }

    std::vector<int> seconds;
    bool isOnline = false;
};

using RetryFetcher = EngineTest;

TEST_F(RetryFetcher, KeepsDoublingItsWaitWhenEachFetchFailsAtOnce) {
    OfflineFetcher fetcher;
    RoutineRunner runner;
    SimpleRetryDataFetcher retrying(fetcher, runner);
    Time::SetTimeScale(0);

    retrying.Fetch();
    StepSeconds(7);
    fetcher.isOnline = true;
    StepSeconds(60, 0.1F);
    EXPECT_THAT(fetcher.seconds, testing::ElementsAre(0, 2, 6, 14));
}

}  // namespace
}  // namespace karvex::app
