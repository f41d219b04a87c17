/*
 * Tests the small parts behind the app's start-up and its play-time rules, each on its own. The
 * task barrier and the progress map are plain objects and need no engine. The retrying fetcher,
 * the routine runner, the fake progress, the curfew and the notice timer run on the engine
 * fixture, where each test steps the time itself and can check waits to the second. Fake fetchers
 * and a fixed clock stand in for requests and the time of day.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/time.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/boot/load_progress.h"
#include "game/app/boot/task_barrier.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/compliance/china_warning_timer.h"
#include "game/compliance/playtime_service.h"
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

// Each row prepares a barrier with tasks "a" and "b" and one callback, then plays its steps; "x" counts the runs.
TEST(TaskBarrier, CompletesOnlyWhenEveryTaskItHoldsIsDone) {
    struct Case {
        const char* name;
        std::function<void(TaskBarrier&, int&)> steps;
        int runs;
    };
    const std::vector<Case> cases = {
        {"a task added again is pending again",
         [](TaskBarrier& barrier, int&) {
             barrier.SetTaskDone("a");
             // Adding a key that is already done makes it pending again, so "b" is not the last
             // task and the count stays 0.
             barrier.AddTasks({"a"});
             barrier.SetTaskDone("b");
         },
         0},
        {"removing the last pending task runs nothing, the next done does",
         [](TaskBarrier& barrier, int& runs) {
             barrier.SetTaskDone("a");
             // RemoveTask does not check for completion. Nothing is pending after it, yet the
             // callback waits for the next SetTaskDone, which may name a task that was done
             // before.
             barrier.RemoveTask("b");
             EXPECT_EQ(runs, 0);
             barrier.SetTaskDone("a");
         },
         1},
        {"a callback added after completion waits for the next one",
         [](TaskBarrier& barrier, int& runs) {
             barrier.SetTaskDone("a");
             barrier.SetTaskDone("b");
             // The first completion ran the ++runs callback and dropped it, so finishing "c" adds
             // just 10: 1 + 10 = 11. Had that callback stayed, the sum would be 12.
             barrier.AddCompletionCallback([&runs] { runs += 10; });
             EXPECT_EQ(runs, 1);
             barrier.AddTask("c");
             barrier.SetTaskDone("c");
         },
         11},
        {"a barrier without tasks is complete but never runs",
         [](TaskBarrier& barrier, int&) {
             barrier.RemoveTask("a");
             barrier.RemoveTask("b");
             EXPECT_TRUE(barrier.AreAllTasksCompleted());
             barrier.SetTaskDone("a");
         },
         0},
        {"cleared callbacks do not run",
         [](TaskBarrier& barrier, int&) {
             barrier.ClearCompletionCallbacks();
             barrier.AddTasks({});
             barrier.SetTaskDone("a");
             barrier.SetTaskDone("b");
         },
         0},
    };
    for (const Case& test : cases) {
        TaskBarrier barrier;
        int runs = 0;
        barrier.AddTasks({"a", "b"});
        barrier.AddCompletionCallback([&runs] { ++runs; });
        test.steps(barrier, runs);
        EXPECT_EQ(runs, test.runs) << test.name;
    }
}

// A callback that throws stops the run: the exception reaches the caller and the list stays for the next completion.
TEST(TaskBarrier, ACallbackThatThrowsLeavesTheListWhole) {
    TaskBarrier barrier;
    std::string ran;
    bool fail = true;
    barrier.AddTask("a");
    barrier.AddCompletionCallback([&] {
        ran += "1";
        // std::exchange returns true once and clears the flag before the throw, so only the first
        // run fails.
        if (std::exchange(fail, false)) throw std::runtime_error("first run fails");
    });
    barrier.AddCompletionCallback([&] { ran += "2"; });
    EXPECT_THROW(barrier.SetTaskDone("a"), std::runtime_error);
    EXPECT_EQ(ran, "1");
    barrier.SetTaskDone("a");
    EXPECT_EQ(ran, "112");
}

TEST(LoadProgressMap, AveragesOneSourceANameAndNests) {
    LoadProgressMap map({std::make_shared<ZeroLoadProgress>("a"), std::make_shared<OneLoadProgress>("b")});
    EXPECT_FLOAT_EQ(map.LoadProgress(), 0.5F);
    // A source with a known name replaces the old one: (1 + 1) / 2 = 1. Kept side by side, the
    // three would average 2/3.
    map.AddOrUpdateLoadProgress({std::make_shared<OneLoadProgress>("a")});
    EXPECT_FLOAT_EQ(map.LoadProgress(), 1);

    const auto inner = std::make_shared<LoadProgressMap>(LoadProgresses{std::make_shared<ZeroLoadProgress>("c")});
    // The null source is skipped and left out of the divisor. The nested map counts as one source
    // with its own average of 0: (1 + 1 + 0) / 3.
    map.AddOrUpdateLoadProgress({inner, nullptr});
    EXPECT_EQ(inner->LoadName(), "LoadProgressMap");
    EXPECT_FLOAT_EQ(map.LoadProgress(), 2.0F / 3);
    map.Clear();
    EXPECT_EQ(map.LoadProgress(), 0);
}

/// Fails before it returns, as a request does offline.
struct OfflineFetcher : IDataFetcher {
    // The signal is raised inside Fetch, so the retrier hears of the outcome before its own call
    // has returned and must be ready to plan the next try by then.
    void Fetch() override {
        seconds.push_back(static_cast<int>(Time::RealtimeSinceStartup()));
        (isOnline ? FetchSucceeded : FetchFailed)();
    }
    bool IsDataFetched() const override { return isOnline; }
    void Dispose() override {}

    std::vector<int> seconds;
    bool isOnline = false;
};

using RetryFetcher = EngineTest;

TEST_F(RetryFetcher, KeepsDoublingItsWaitWhenEachFetchFailsAtOnce) {
    OfflineFetcher fetcher;
    RoutineRunner runner;
    SimpleRetryDataFetcher retrying(core::TagLogger{"test"}, fetcher, runner);
    // With scaled time at a standstill, the retries come only if the waits count real time.
    Time::SetTimeScale(0);

    retrying.Fetch();
    StepSeconds(7);
    fetcher.isOnline = true;
    StepSeconds(60, 0.1F);
    // The waits are 2, 4 and 8 s: 0 + 2 = 2, 2 + 4 = 6, 6 + 8 = 14. The fetcher is online from 7 s
    // on, so the fetch at 14 succeeds and none follows; another failure would have brought one at
    // 30.
    EXPECT_THAT(fetcher.seconds, testing::ElementsAre(0, 2, 6, 14));
}

/// Answers only when told to, as a request does while it is on its way.
struct HeldFetcher : IDataFetcher {
    void Fetch() override { seconds.push_back(static_cast<int>(Time::RealtimeSinceStartup())); }
    bool IsDataFetched() const override { return false; }
    void Dispose() override { ++disposals; }

    std::vector<int> seconds;
    int disposals = 0;
};

TEST_F(RetryFetcher, ASuccessDuringAWaitCancelsItAndALaterFailureWaitsTwoSecondsAgain) {
    HeldFetcher fetcher;
    RoutineRunner runner;
    SimpleRetryDataFetcher retrying(core::TagLogger{"test"}, fetcher, runner);
    Time::SetTimeScale(0);

    retrying.Fetch();
    fetcher.FetchFailed();
    StepSeconds(1);
    fetcher.FetchSucceeded();
    StepSeconds(3);
    EXPECT_THAT(fetcher.seconds, testing::ElementsAre(0)) << "the success cancelled the retry";

    // This failure comes at 4 s (1 + 3). A wait reset to 2 s brings the retry at 6, before the
    // steps end at 7; a wait doubled to 4 s would bring it at 8, too late for the check.
    fetcher.FetchFailed();
    StepSeconds(3);
    EXPECT_THAT(fetcher.seconds, testing::ElementsAre(0, 6)) << "a failure after that success is retried";
}

TEST_F(RetryFetcher, DisposingLetsTheFetcherGoAndStopsThePendingRetry) {
    HeldFetcher fetcher;
    RoutineRunner runner;
    {
        // The scope ends the retrier's life before the last check. The fetcher lives outside it,
        // because the retrier's destructor calls Dispose on it once more; a fetcher must therefore
        // cope with two disposals.
        SimpleRetryDataFetcher retrying(core::TagLogger{"test"}, fetcher, runner);
        retrying.Fetch();
        fetcher.FetchFailed();
        retrying.Dispose();
        EXPECT_EQ(fetcher.disposals, 1);
        StepSeconds(3);
        EXPECT_THAT(fetcher.seconds, testing::ElementsAre(0)) << "the retry pending at the disposal never came";
        fetcher.FetchFailed();
        StepSeconds(3);
        EXPECT_THAT(fetcher.seconds, testing::ElementsAre(0)) << "a failure after the disposal is not heard";
    }
    EXPECT_EQ(fetcher.disposals, 2) << "its end disposes of it as well";
}

/// Counts the frames that it runs for.
Routine CountFrames(std::shared_ptr<int> frames) {
    // The loop has no end of its own and runs until its runner stops it. The pointer is passed by
    // value, so the coroutine keeps the counter alive as long as it needs it.
    while (true) {
        ++*frames;
        co_await NextFrame();
    }
}

using Runner = EngineTest;

TEST_F(Runner, DisposeStopsItsRoutinesAndDestroyAlsoRemovesItsObject) {
    RoutineRunner runner("test");
    const auto frames = std::make_shared<int>(0);
    runner.StartRoutine(CountFrames(frames));
    StepFrames(3);
    runner.Dispose();
    // Taken after the disposal, so the test relies on no exact number of frames, only on the count
    // standing still.
    const int counted = *frames;
    StepFrames(3);
    EXPECT_EQ(*frames, counted) << "disposed, the runner runs nothing";
    EXPECT_TRUE(runner.StartRoutine(CountFrames(frames))) << "but its object stays and takes new routines";

    runner.Destroy();
    StepFrames(1);
    const auto objects = Scenes::Persistent().RootObjects();
    EXPECT_TRUE(std::ranges::none_of(objects, [](const Ref<SceneObject>& object) {
        return object && object->Name().starts_with("RoutineRunnertest");
    }));
    EXPECT_FALSE(runner.StartRoutine(CountFrames(frames))) << "a runner without its object starts nothing";
    runner.Dispose();
}

/// The host of the fake progress's routine.
class ProgressHost : public Component {};

using FakeProgress = EngineTest;

TEST_F(FakeProgress, ARunStartedAgainRestartsAtZeroAndOnlyTheLatestCallbackIsCalledOnce) {
    auto& host = Add<ProgressHost>();
    FakeDelayedLoadingProgress fake(host, "fake", 1);
    std::string called;
    fake.Run([&] { called += "first "; });
    StepSeconds(0.5F);
    // The progress must be well above 0 here, or the low value after the second Run would not
    // prove a restart.
    EXPECT_GT(fake.LoadProgress(), 0.3F);
    fake.Run([&] { called += "second "; });
    EXPECT_LT(fake.LoadProgress(), 0.05F) << "its first step, taken at once, starts again from 0";
    StepSeconds(3);
    EXPECT_EQ(called, "second ");
    EXPECT_EQ(fake.LoadProgress(), 1);

    fake.Run([&] { called += "third "; });
    fake.Reset();
    StepSeconds(3);
    EXPECT_EQ(called, "second ") << "a reset drops the callback of the run it stops";
    EXPECT_EQ(fake.LoadProgress(), 0);
}

/// A clock that shows one moment, in UTC.
class FixedClock final : public Tracked, public core::IAppDateTimeKarvex {
public:
    explicit FixedClock(DateTime now) : _now(now) {}
    Signal<bool>& OnValidationChanged() override { return _neverRaised; }
    DateTime UtcNow() const override { return _now; }
    bool Validated() const override { return true; }

private:
    DateTime _now;
    Signal<bool> _neverRaised;
};

using PlayTime = EngineTest;

// The curfew runs from 22:00 to 08:00 in China, eight hours ahead of UTC.
TEST_F(PlayTime, TheCurfewHoldsFromTenAtNightToEightInTheMorningInChina) {
    struct Case {
        int utcHour;
        int utcMinute;
        bool onCurfew;
    };
    RoutineRunner runner;
    const compliance::PlaytimeService playtime(runner);
    // In China these are 21:59, 22:00, 02:30, 07:59, 08:00 and 12:00. The curfew includes its
    // first minute, carries on past midnight and no longer holds at 08:00 itself.
    for (const Case& test : std::vector<Case>{
             {13, 59, false}, {14, 0, true}, {18, 30, true}, {23, 59, true}, {0, 0, false}, {4, 0, false}}) {
        FixedClock clock(DateTime(2025, 1, 15, test.utcHour, test.utcMinute, 0, DateTimeKind::Utc));
        core::TrustedClock::Set(&clock);
        EXPECT_EQ(playtime.IsOnCurfewTime(), test.onCurfew) << test.utcHour << ":" << test.utcMinute << " UTC";
        // The trusted clock holds the address of a local, so it is cleared before that local goes
        // out of scope.
        core::TrustedClock::Set(nullptr);
    }
}

class ChinaWarning : public EngineTest {
protected:
    // The edition is shared by the whole process, so its flag is kept here and put back by the
    // destructor, even when a test fails.
    ChinaWarning() : _was(core::Edition::Current().chineseCompliant) {}
    ~ChinaWarning() override { core::Edition::Current().chineseCompliant = _was; }

    static Routine AwaitTimer(std::shared_ptr<bool> ended) {
        co_await compliance::ChinaWarningTimer::GetTimer();
        *ended = true;
    }

    /// Whether a wait started now has ended after so many seconds.
    bool EndsWithin(RoutineRunner& runner, float seconds) {
        // A wait that has not ended stays with the runner after this returns. The shared flag
        // lives on with it, where a local bool would be gone by the time the routine sets it.
        const auto ended = std::make_shared<bool>(false);
        runner.StartRoutine(AwaitTimer(ended));
        StepSeconds(seconds);
        return *ended;
    }

private:
    bool _was;
};

// The health notice of the China-compliant edition holds scene changes until 3 s after the first of the process has
// started: a later change, once that time is past, is not held again.
TEST_F(ChinaWarning, HoldsScenesOnlyUntilThreeSecondsAfterTheFirstChangeStarted) {
    RoutineRunner runner;
    core::Edition::Current().chineseCompliant = true;
    compliance::ChinaWarningTimer::StartChinaWarningTimer();
    StepSeconds(1);
    compliance::ChinaWarningTimer::StartChinaWarningTimer();
    // Counted from the first start, this check ends at 2.5 s and the next at 3.5 s. If the second
    // start, at 1 s, began a new 3 s, the wait would last until 4 s and the next check would fail.
    EXPECT_FALSE(EndsWithin(runner, 1.5F)) << "the first change waits";
    EXPECT_TRUE(EndsWithin(runner, 1)) << "3 s after the first start, however often it is started";
    compliance::ChinaWarningTimer::StartChinaWarningTimer();
    EXPECT_TRUE(EndsWithin(runner, 0.1F)) << "a later change is not held";

    core::Edition::Current().chineseCompliant = false;
    EXPECT_TRUE(EndsWithin(runner, 0.1F));
}

}  // namespace
}  // namespace karvex::app
