/*
 * Exercises the asynchronous side of the core layer: tasks, routines, locks, asset loading, web
 * requests, retries and the dispatchers that bring work to the main thread. Routines run on a Host
 * component and move on only when a test steps frames, so time is controlled by the step lengths
 * and not by waiting. Callbacks mostly append to the fixture's notes, whose order shows what ran,
 * when, and what never did. Failures that the framework catches are checked through TakeLogged,
 * which clears what it counts, so the same text can be counted afresh later in a test.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "engine/content/content_source.h"
#include "framework/core/dispatch/main_queue_dispatcher.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "framework/core/tasks/coordination.h"
#include "framework/core/tasks/loading_tasks.h"
#include "framework/core/tasks/network_utils.h"
#include "framework/core/tasks/routine_utils.h"
#include "framework/core/tasks/updatables_runner.h"
#include "framework/core/tasks/web_request_task.h"
#include "framework/core/utils/wait_utils.h"
#include "support/engine/engine_test.h"

namespace karvex::core {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// An empty component for routines to run on. Destroying its object stops them, which several tests
// use to end a routine from outside.
class Host : public Component {};

/// Listens on loopback and never answers.
class StalledServer {
public:
    // The port is left at 0, so the system picks a free one, and the port read back goes into the
    // url. Connections are never accepted: a client can connect through the listen backlog but
    // gets no reply.
    StalledServer() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        EXPECT_EQ(bind(_socket, generic, size) | listen(_socket, 1) | getsockname(_socket, generic, &size), 0);
        url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    ~StalledServer() { close(_socket); }

    std::string url;

private:
    // Opened by its initializer, so the descriptor exists before the constructor's body uses it.
    int _socket = socket(AF_INET, SOCK_STREAM, 0);
};

class Tasks : public EngineTest {
protected:
    // The callback keeps the fixture's address and a copy of the text, so it can be posted from
    // another thread but must run while the fixture exists.
    std::function<void()> Note(std::string note) {
        return [this, note] { notes.push_back(note); };
    }

    template <class Failure>
    static ValueRoutine<int> AnswerOrThrow(std::optional<Failure> failure) {
        // The wait keeps the outcome from being set while the routine is being started, so tests
        // can attach to it, cancel it or look at it unfinished first.
        co_await NextFrame();
        if (failure) throw *failure;
        co_return 5;
    }

    // Takes the shared pointer by value, so the routine's own frame keeps the task alive for as
    // long as it waits.
    Routine NoteOutcome(std::shared_ptr<Task> task) {
        co_await task;
        notes.push_back(ExceptionText(task->Exception()));
    }

    Routine HoldLock(std::string name) {
        // Has to stay a local variable: there is no explicit unlock, and the lock is released when
        // the routine's frame goes, whether it ran to its end or its host was destroyed.
        auto turn = lock.GetWaitTask();
        co_await turn;
        notes.push_back(name);
        co_await Seconds(1);
    }

    Host& host = Add<Host>();
    Lock lock;
    std::vector<std::string> notes;
};

TEST_F(Tasks, TheFirstOutcomeWinsAndAFailureMustBeRead) {
    ActionTask<int> done;
    done.OnFinished([&](Task&) { notes.emplace_back("a"); }).OnFinished([&](Task&) { notes.emplace_back("b"); });
    // After this, Cancel has no effect but a second Complete throws. The continuations run once,
    // in the order they were added.
    done.Complete(1);
    done.Cancel();
    EXPECT_THAT([&] { done.Complete(2); }, ThrowsMessage<InvalidOperationError>(StrEq("Result already set")));
    EXPECT_EQ(done.Result(), 1);
    EXPECT_FALSE(done.IsCancelled());
    EXPECT_THAT(notes, ElementsAre("a", "b"));

    ActionTask<int> cancelled;
    const ITask& seen = cancelled;
    EXPECT_FALSE(seen.IsCancelled()) << "a running task is not cancelled";
    cancelled.Dispose();
    // A cancelled task counts as faulted as well, yet it has no exception to rethrow; only asking
    // for its result throws.
    EXPECT_TRUE(seen.IsFaulted() && seen.IsCancelled());
    EXPECT_NO_THROW(cancelled.Rethrow());
    EXPECT_THAT([&] { cancelled.Result(); }, ThrowsMessage<InvalidOperationError>(StrEq("No result")));

    ActionTask<> failed;
    failed.Throw(FormatError("bad"));
    // Rethrowing does not count as reading the failure: the Dispose that follows still complains
    // that it was not observed.
    EXPECT_THROW(failed.Rethrow(), FormatError);
    EXPECT_THAT([&] { failed.Dispose(); }, ThrowsMessage<Error>(StrEq("Unobserved exception")));

    // The temporary task ends with this statement, its failure unread. That is logged instead of
    // thrown.
    ActionTask<>().Throw(FormatError("forgotten"));
    EXPECT_EQ(TakeLogged("Unobserved exception"), 1);

    // A missing failure is refused and leaves the task running.
    ActionTask<> running;
    EXPECT_THROW(running.Throw(std::exception_ptr()), ArgumentError);
    EXPECT_FALSE(running.IsFinished());

    // A continuation for a task of another type is refused before it is kept, so finishing the task runs none.
    const auto never = [&](ActionTask<int>&) { notes.emplace_back("never"); };
    EXPECT_THROW(running.OnFinished<ActionTask<int>>(never), InvalidCastError);
    EXPECT_NO_THROW(running.Complete());
    EXPECT_THAT(notes, ElementsAre("a", "b"));
}

// Finish tells whether the barrier has no tokens left, not whether it removed one. It is false
// while the second token is out and true once none are, even for a token it does not know.
TEST(SimpleBarrier, OpensWhenItsLastTokenIsFinished) {
    SimpleBarrier barrier;
    const SimpleBarrier::LockTask first = barrier.Create();
    const SimpleBarrier::LockTask second = barrier.Create();
    EXPECT_NE(first, second);
    EXPECT_FALSE(barrier.Finish(first));
    EXPECT_FALSE(barrier.Finish(first)) << "a token already finished removes nothing";
    EXPECT_TRUE(barrier.Finish(second));
    EXPECT_TRUE(barrier.Finish(SimpleBarrier().Create())) << "a token of another barrier removes nothing";
}

struct Page : Asset {};
KARVEX_ASSET(Page);
struct Cover : Asset {};
KARVEX_ASSET(Cover);

TEST_F(Tasks, LoadingTasksSucceedWithWhateverTheirOperationLoaded) {
    AddResource("Shelf/Page", R"({"type": "Page"})");
    AddResource("Shelf/Cover", R"({"type": "Cover"})");
    const auto page = ResourceLoadTask<Page>::Start("Shelf/Page");
    // The untyped request lets a Cover load under a task made for Page, which sets up the mismatch
    // checked below.
    const auto cover = ResourceLoadTask<Page>::Start("Shelf/Cover", ObjectType());
    EXPECT_FALSE(page->IsFinished());
    ASSERT_TRUE(StepUntil([&] { return page->IsFinished() && cover->IsFinished(); }));
    EXPECT_TRUE(page->Asset());
    // Of another type: a success, with no asset.
    EXPECT_FALSE(cover->IsFaulted());
    EXPECT_FALSE(cover->Asset());
    EXPECT_TRUE(cover->GetAsset()) << "the untyped asset is whatever was loaded";
    EXPECT_EQ(static_cast<Ref<Page>>(*page), page->Asset());

    // Over an operation that is done already, the task is finished when it is made.
    const auto done = ContentLibrary::Shipped().LoadAsync("Shelf/Page");
    ASSERT_TRUE(StepUntil([&] { return done->IsDone(); }));
    EXPECT_TRUE(ResourceLoadTask<>::Start(done)->IsFinished());

    // Loaded without a type, the two kinds do not convert to one.
    const auto both = AssetRequest::Start(
        [&] { return std::vector<Ref<Object>>{page->Asset(), Resources::Load<Cover>("Shelf/Cover"), {}}; });
    const auto mixed = AssetBundleLoadAssetTask<Page>::Start(both);
    ASSERT_TRUE(StepUntil([&] { return mixed->IsFinished(); }));
    // The empty entry counts as well: a page, a cover and an empty reference make three. The cast
    // fails as a whole because of the cover, and so does the conversion to a vector.
    EXPECT_EQ(mixed->AllAssets().size(), 3U);
    EXPECT_THROW(mixed->AllAssetsCast(), InvalidCastError);
    EXPECT_THROW([[maybe_unused]] const std::vector<Ref<Page>> pages(*mixed), InvalidCastError);

    // Disposing a scene load cancels the task; the scene goes on loading.
    AddScene("Reading room", "{}");
    const auto scene = SceneLoadTask::Start("Reading room", LoadSceneMode::Additive);
    scene->Dispose();
    EXPECT_TRUE(scene->IsCancelled());
    EXPECT_TRUE(StepUntil([] { return Scenes::Find("Reading room") != nullptr; }));
}

TEST(ExceptionDispatchInfo, ThrowsTheSameExceptionObjectAgain) {
    const auto source = std::make_exception_ptr(FormatError("bad"));
    const ExceptionDispatchInfo info = ExceptionDispatchInfo::Capture(source);
    EXPECT_EQ(info.SourceException(), source);
    try {
        info.Throw();
    } catch (const FormatError&) {
        // Two exception_ptr values are equal only when they refer to the same exception object, so
        // a copy of equal content would fail here.
        EXPECT_EQ(std::current_exception(), source);
    }
    EXPECT_THROW(ExceptionDispatchInfo::Capture(nullptr), ArgumentError);
}

TEST_F(Tasks, ARoutineTaskGivesItsValueItsFailureOrIsCancelled) {
    const auto answered = StartTask(host, AnswerOrThrow<Error>({}));
    const auto failed = StartTask(host, AnswerOrThrow<FormatError>(FormatError("bad")));
    // A kept routine holds its failure until Value is asked and then throws it, whereas a task
    // offers it through Exception.
    const auto kept = core::StartRoutine<int>(host, AnswerOrThrow<FormatError>(FormatError("bad")));
    const auto cancelled = StartTask(host, RoutineUtils::RunAfterSeconds(0, Note("ran")));
    StartNetworkTask(host, AnswerOrThrow<TimeoutError>(TimeoutError("late")));
    // Cancelled before any frame is stepped, so even a delay of 0 seconds never gets to its action
    // and the notes stay empty.
    cancelled->Cancel();
    Step();
    EXPECT_EQ(answered->Result(), 5);
    EXPECT_TRUE(IsException<FormatError>(failed->Exception()));
    EXPECT_THROW(kept->Value(), FormatError);
    EXPECT_THAT(notes, IsEmpty());
    EXPECT_EQ(TakeLogged("Network disconnected: TimeoutError: late"), 1);
}

// Another routine waits for it through the handle it converts to; the value is there once that wait is over.
TEST_F(Tasks, AKeptRoutineIsAwaitedThroughItsHandleAndThenHasItsValue) {
    const auto nameAfterAFrame = []() -> ValueRoutine<std::string> {
        co_await NextFrame();
        co_return "ready";
    };
    const auto kept = core::StartRoutine<std::string>(host, nameAfterAFrame());
    kept->Finished = Note("finished");
    // Result and notes are passed as parameters because those are copied into the coroutine's
    // frame; captures would live in the lambda object and depend on its lifetime.
    const auto awaitKept = [](std::shared_ptr<RoutineResult<std::string>> result,
                              std::vector<std::string>* notes) -> Routine {
        co_await static_cast<RoutineHandle>(*result);
        notes->push_back(result->HasValue() ? result->Value() : "none");
    };
    host.StartRoutine(awaitKept(kept, &notes));
    EXPECT_FALSE(kept->HasValue());
    EXPECT_THROW(kept->Value(), InvalidOperationError);
    StepFrames(2);
    // The Finished callback comes before the waiting routine goes on, and by then the value can be
    // read.
    EXPECT_THAT(notes, ElementsAre("finished", "ready"));
    EXPECT_EQ(static_cast<RoutineHandle>(*kept), kept->InternalRoutine());
}

TEST_F(Tasks, ATaskWhoseOwnerGoesInTheMiddleOfAStepStaysRunningUntilCancelled) {
    Host& owner = Add<Host>();
    const auto destroyOwnerThenGoOn = [](std::vector<std::string>* notes, Host* owner) -> ValueRoutine<int> {
        co_await NextFrame();
        // The routine destroys its own host while it is running. The step under way still goes on
        // to the next wait, so "gone" is noted, but nothing resumes it after that and "after"
        // never appears.
        DestroyImmediate(owner->GetSceneObject());
        notes->emplace_back("gone");
        co_await NextFrame();
        notes->emplace_back("after");
        co_return 1;
    };
    const auto task = StartTask(owner, destroyOwnerThenGoOn(&notes, &owner));
    bool finished = false;
    task->OnFinished([&finished](Task&) { finished = true; });
    StepFrames(3);
    EXPECT_THAT(notes, ElementsAre("gone"));
    EXPECT_FALSE(task->IsFinished() || finished);
    // With its routine gone the task cannot finish by itself, so anything waiting on it depends on
    // this call, which also runs the continuation.
    task->Cancel();
    EXPECT_TRUE(task->IsCancelled() && finished);
}

TEST_F(Tasks, ALockLetsOneRoutineThroughAtATime) {
    host.StartRoutine(HoldLock("first"));
    host.StartRoutine(HoldLock("second"));
    // Each holder keeps the lock for one second: at 0.9 only the first has it, at 1.1 the second
    // has taken over, and at 2.1 it is free.
    StepSeconds(0.9F);
    EXPECT_THAT(notes, ElementsAre("first"));
    StepSeconds(0.2F);
    EXPECT_THAT(notes, ElementsAre("first", "second"));
    StepSeconds(1);
    EXPECT_FALSE(lock.IsLocked());
}

TEST_F(Tasks, RunOverTimeEndsAtOneEvenWithoutADuration) {
    std::vector<float> progress;
    const auto record = [&progress](float value) { progress.push_back(value); };
    host.StartRoutine(RoutineUtils::RunOverTime(0.5F, record));
    StepFrames(4, 0.25F);
    // Frames of 0.25 over a duration of 0.5 give 0, 0.5 and 1, and the end value comes once more.
    // The exchange empties the list for the run without a duration, which must report 1 and not
    // divide by 0.
    EXPECT_THAT(std::exchange(progress, {}), ElementsAre(0, 0.5F, 1, 1));
    host.StartRoutine(RoutineUtils::RunOverTime(0, record));
    Step();
    EXPECT_THAT(progress, ElementsAre(1, 1));
}

TEST_F(Tasks, RunWhenConditionIsMetNeedsNoCallback) {
    bool ready = false;
    const RoutineHandle waiting =
        host.StartRoutine(RoutineUtils::RunWhenConditionIsMet([&ready] { return ready; }, 0.5F));
    StepFrames(2);
    EXPECT_TRUE(waiting.IsRunning());
    ready = true;
    StepSeconds(1);
    EXPECT_FALSE(waiting.IsRunning());
}

TEST_F(Tasks, WaitingRoutinesFollowTheirOwnClocks) {
    const auto always = [] { return true; };
    // With no time to wait, the elapsed time wins over a break check that is already true. In the
    // next call, with a second still to go, the break wins. Notes of "x" mark callbacks that must
    // not run.
    host.StartRoutine(KarvexUtils::WaitForSecondsFixedAndExecuteActionOrBreak(0, Note("no time"), always, Note("x")));
    host.StartRoutine(KarvexUtils::WaitForSecondsRealtimeAndExecuteActionOrBreak(1, Note("x"), always, Note("broke")));
    const RoutineHandle fixed = host.StartRoutine(KarvexUtils::WaitForSecondsFixed(0.05F));
    StepFrames(2);
    EXPECT_TRUE(fixed.IsRunning());
    Step();
    EXPECT_FALSE(fixed.IsRunning());

    // With the game clock stopped, the scaled wait never ends, while the waits counted in frames
    // and in unscaled seconds still do.
    Time::SetTimeScale(0);
    host.StartRoutine(KarvexUtils::WaitAndExecuteAction(1, Note("x")));
    host.StartRoutine(KarvexUtils::WaitForSecondsNoTimeScaleExecuteAction(1, Note("real")));
    host.StartRoutine(KarvexUtils::WaitForFramesAndExecutAction(2, Note("frames")));
    StepSeconds(2);
    EXPECT_THAT(notes, ElementsAre("no time", "broke", "frames", "real"));
}

// The fixed wait asks its break check as it starts and then once a fixed step: several times in a long frame, not in a
// frame too short to hold a step, and never while the game's clock stands still. The connection guard's first wait at
// start-up goes by it.
TEST_F(Tasks, TheFixedWaitAsksItsBreakCheckOnceAFixedStep) {
    int asked = 0;
    bool connected = false;
    const RoutineHandle wait = host.StartRoutine(KarvexUtils::WaitForSecondsFixedAndExecuteActionOrBreak(
        1, Note("time up"), [&] { return ++asked, connected; }, Note("broke")));
    EXPECT_EQ(asked, 1);
    StepFrames(2, 0.1F);
    // The fixed step is 0.02 seconds: one question at the start plus two frames of five makes 11.
    // The four frames of 0.01 then hold two steps between them, giving 13.
    EXPECT_EQ(asked, 11) << "five fixed steps in each frame of a tenth of a second";
    StepFrames(4, 0.01F);
    EXPECT_EQ(asked, 13) << "one fixed step in each two frames of a hundredth";

    Time::SetTimeScale(0);
    connected = true;
    StepFrames(5);
    EXPECT_EQ(asked, 13);
    EXPECT_TRUE(notes.empty());
    Time::SetTimeScale(1);
    Step();
    // The flag was set while the clock stood still and is seen at the first fixed step after it
    // runs again, which ends the wait.
    EXPECT_EQ(asked, 14);
    EXPECT_THAT(notes, ElementsAre("broke"));
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(Tasks, ARequestToAStalledServerTimesOut) {
    const StalledServer server;
    const auto request = WebRequestTask::Get(server.url);
    request->Send();
    host.StartRoutine(NoteOutcome(request));
    // Brackets the time limit: still waiting after 31 stepped seconds, timed out within the next
    // half second. The server is declared first so that it is there throughout.
    StepSeconds(31, 0.25F);
    EXPECT_THAT(notes, IsEmpty());
    StepSeconds(0.5F, 0.25F);
    EXPECT_THAT(notes, ElementsAre("WebRequestException: Timeout 408"));
}

TEST(WebRequestException, NamesTheStatusUnlessTheRequestSaysWhatWentWrong) {
    // The last two codes have no name, so the message falls back to the number.
    const std::pair<int, const char*> statuses[] = {{404, "NotFound"},
                                                    {422, "UnprocessableEntity"},
                                                    {511, "NetworkAuthenticationRequired"},
                                                    {599, "599"},
                                                    {0, "0"}};
    for (const auto& [status, message] : statuses) {
        const WebRequestException failure(HttpResponse{.outcome = HttpOutcome::HttpError, .status = status});
        EXPECT_STREQ(failure.what(), message);
        EXPECT_EQ(failure.StatusCode(), status);
    }
    const HttpResponse explained{.outcome = HttpOutcome::HttpError, .status = 404, .error = "HTTP/1.1 404"};
    // A given error text replaces the name and the status is still appended, hence 404 twice.
    EXPECT_STREQ(WebRequestException(explained).what(), "HTTP/1.1 404 404");
}

TEST_F(Tasks, RetriesWaitAtLeastTheShortestDelayAndThenGiveUp) {
    std::vector<float> times;
    const auto refuse = [&times](const std::shared_ptr<ActionTask<bool>>& attempt) {
        times.push_back(Time::Now());
        // An answer of false is a completed attempt that did not connect, and it is retried just
        // as a failure would be.
        attempt->Complete(false);
    };
    host.StartRoutine(NetworkUtils::TryConnectWithRetries(
        &host, 0.5F, 2, NetworkUtils::ClientConnectOptions::Exponential, refuse, Note("gave up")));
    // Long enough for the slowest case the checks below allow: 3.11 seconds for the first delay
    // and 9.11 for the second come to 12.22. Two retries after the first try make three attempts.
    StepSeconds(13, 0.1F);
    ASSERT_EQ(times.size(), 3U);
    EXPECT_NEAR(times[1] - times[0], 2.55, 0.56);
    EXPECT_NEAR(times[2] - times[1], 6.55, 2.56);
    EXPECT_THAT(notes, ElementsAre("gave up"));
    EXPECT_EQ(TakeLogged("Connect gave up with 2 retries"), 1);
}

TEST_F(Tasks, AFailedOrCancelledAttemptIsRetriedAndTheRetriesStillGiveUp) {
    int attempts = 0;
    const auto fail = [&attempts](const std::shared_ptr<ActionTask<bool>>& attempt) {
        // Attempts 1 and 3 throw and attempt 2 is cancelled, so both ways of failing are met
        // before the retries run out.
        ++attempts % 2 ? attempt->Throw(TimeoutError("no answer")) : attempt->Cancel();
    };
    host.StartRoutine(NetworkUtils::TryConnectWithRetries(&host, 2, 2, NetworkUtils::ClientConnectOptions::Linear, fail,
                                                          Note("gave up")));
    StepSeconds(10, 0.1F);
    EXPECT_EQ(attempts, 3);
    EXPECT_THAT(notes, ElementsAre("gave up"));
    EXPECT_EQ(TakeLogged("Connect attempt failed: "), 3);
    // The retry loop has to read each failure it logs; otherwise the attempt would report it again
    // when it is destroyed.
    EXPECT_EQ(TakeLogged("Unobserved exception"), 0);
}

TEST_F(Tasks, ALockIsKeptWhenAWaiterGoesAndFreedWhenItsHolderGoes) {
    Host& doomed = Add<Host>();
    doomed.StartRoutine(HoldLock("holder"));
    Host& waiter = Add<Host>();
    waiter.StartRoutine(HoldLock("waiter"));
    Step();
    DestroyImmediate(waiter.GetSceneObject());
    Step();
    EXPECT_TRUE(lock.IsLocked());
    host.StartRoutine(HoldLock("next"));
    // Half a second is less than the holder's one second, so the lock can only come free below
    // because its holder is destroyed. The waiter that has gone must not be given its turn.
    StepSeconds(0.5F);
    EXPECT_THAT(notes, ElementsAre("holder"));
    DestroyImmediate(doomed.GetSceneObject());
    Step();
    EXPECT_THAT(notes, ElementsAre("holder", "next"));
}

TEST_F(Tasks, APackedBundleLoadsAndADamagedOneGivesNothing) {
    const std::string bytes = AssetBundle::Pack("kit", MemorySource({{"Crate.json", "{}"}, {"Note.txt", "hello"}}));
    const auto whole = AssetBundleLoadTask::FromMemory(bytes);
    // A bundle cut short ends the task without a fault, so callers have to check the bundle itself
    // and not only the task's state.
    const auto cut = AssetBundleLoadTask::FromMemory(bytes.substr(0, bytes.size() - 9));
    const auto mismatched = AssetBundleLoadTask::FromMemory(bytes, 1);
    Step();
    EXPECT_TRUE(cut->IsFinished() && !cut->IsFaulted());
    EXPECT_FALSE(cut->AssetBundle());
    EXPECT_FALSE(mismatched->AssetBundle());

    // The asset is found by its name without the extension. Loading all scene objects skips the
    // text, which leaves one of the two entries.
    const auto note = LoadAssetTask<TextAsset>(*whole->AssetBundle(), "Note");
    const auto all = LoadAllAssetsTask<SceneObject>(*whole->AssetBundle());
    Step();
    EXPECT_EQ(note->Asset()->Text(), "hello");
    EXPECT_EQ(all->AllAssetsCast().size(), 1U);
}

TEST_F(Tasks, WorkFromAnotherThreadRunsNextFrameInOrderPastAFailure) {
    using Dispatch = void (*)(std::function<void()>);
    for (const Dispatch dispatch : {&MainQueueDispatcher::Dispatch, &MainThreadDispatcher::Dispatch}) {
        // The thread is joined before anything is checked, so all posts are in and the empty notes
        // show that none ran on the posting thread.
        std::thread([&] {
            dispatch(Note("a"));
            dispatch([] { throw Error("broken"); });
            // Work posted during a pass waits for the next one, so "nested" comes a frame after
            // "b" instead of prolonging the current pass.
            dispatch([&] { dispatch(Note("nested")); });
            dispatch(Note("b"));
        }).join();
        EXPECT_THAT(notes, IsEmpty());
        Step();
        EXPECT_THAT(notes, ElementsAre("a", "b"));
        Step();
        EXPECT_THAT(std::exchange(notes, {}), ElementsAre("a", "b", "nested"));
        EXPECT_EQ(TakeLogged("on dispatcher list: Error: broken"), 1);
    }
}

TEST_F(Tasks, TheEndOfEveryPassCanBeHeardFromAnyThread) {
    struct Listener : Tracked {
        void OnActionsCalled() { ++passes; }
        std::atomic<int> passes = 0;
    };
    Listener listener;
    std::thread([&listener] {
        MainQueueDispatcher::ActionsCalled().Subscribe(&listener, &Listener::OnActionsCalled);
    }).join();
    StepFrames(3);
    EXPECT_EQ(listener.passes, 3) << "raised each frame, with nothing posted";
    std::thread([&listener] {
        MainQueueDispatcher::ActionsCalled().Unsubscribe(&listener, &Listener::OnActionsCalled);
    }).join();
    Step();
    EXPECT_EQ(listener.passes, 3);
}

TEST_F(Tasks, WorkPostedWithoutAHostWaitsForTheNext) {
    DestroyImmediate(EngineMainThreadDispatcher::Instance()->GetSceneObject());
    // Neither post is lost without a host. The delay starts only with the new host: the two
    // seconds stepped before it do not count, so "delayed" is still missing 0.9 seconds after the
    // start.
    MainThreadDispatcher::DispatchAfter(1, Note("delayed"));
    MainThreadDispatcher::Dispatch(Note("early"));
    StepSeconds(2);
    EngineMainThreadDispatcher::Initialize();
    StepSeconds(0.9F);
    EXPECT_THAT(notes, ElementsAre("early"));
    StepSeconds(0.2F);
    EXPECT_THAT(notes, ElementsAre("early", "delayed"));
}

TEST_F(Tasks, ATaskThatFailsToPollKeepsNoOtherFromBeingPolled) {
    struct Poller final : IUpdatableTask {
        explicit Poller(bool fails) : fails(fails) {}
        void Update() override {
            ++calls;
            if (fails) throw Error("cannot poll");
        }
        bool IsDisposed() const override { return false; }
        bool fails;
        int calls = 0;
    };
    const auto failing = std::make_shared<Poller>(true);
    const auto healthy = std::make_shared<Poller>(false);
    TaskUpdater::Register(failing);
    TaskUpdater::Register(healthy);
    StepFrames(2);
    // Throwing does not remove a task from the updater: it is polled again in the second frame and
    // logged again.
    EXPECT_EQ(failing->calls, 2);
    EXPECT_EQ(healthy->calls, 2);
    EXPECT_EQ(TakeLogged("cannot poll"), 2);
}

TEST_F(Tasks, ARunnerCallsEachLivingObjectOncePastOneThatFails) {
    struct Counter : Tracked, IUpdatable {
        void DoUpdate() override { ++calls; }
        int calls = 0;
    };
    struct Failing : Tracked, IUpdatable {
        void DoUpdate() override { throw Error("cannot update"); }
    };
    const UpdatableRunnerObject runner;
    Counter counter;
    Failing failing;
    runner.UpdatablesRunner()->Register(&failing);
    // This counter is destroyed at the end of the statement, so the runner is left with an object
    // that is gone and has to skip it.
    runner.UpdatablesRunner()->Register(std::make_unique<Counter>().get());
    runner.UpdatablesRunner()->Register(&counter);
    runner.UpdatablesRunner()->Register(&counter);
    Step();
    runner.UpdatablesRunner()->Deregister(&counter);
    Step();
    // Registered twice, the counter is still called once in the first step, and a single
    // Deregister is enough to stop it before the second.
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(TakeLogged("cannot update"), 2);
}

}  // namespace
}  // namespace karvex::core
