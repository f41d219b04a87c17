/*
 * Runs coroutines on a host component and checks when each kind of wait ends, how a result or an
 * exception reaches the awaiting routine, and what ends a routine early. The fixture's coroutines
 * append to the shared notes as they get past their waits, so a test steps some frames and
 * compares the list. Shared pointers passed as tokens tell whether a coroutine frame still lives:
 * once it is freed, the use count falls back to the test's own copy.
 */
#include <gmock/gmock.h>

#include "base/errors.h"
#include "engine/routines/async_operation.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

using ::testing::ElementsAre;

class Host : public Component {};

class Routines : public EngineTest {
protected:
    Routine NoteAfter(TimedWait wait, std::string note) {
        co_await wait;
        notes.push_back(note);
    }

    /// Holds a token for as long as its frame lives.
    static Routine Hold([[maybe_unused]] std::shared_ptr<int> token) { co_await Seconds(100); }

    // The exception leaves through the co_await in NoteDouble, so for -1 nothing is noted and the
    // message ends up in the log; 21 gives "42".
    static ValueRoutine<int> Double(int value) {
        co_await NextFrame();
        if (value < 0) throw ArgumentError("negative");
        co_return value * 2;
    }

    Routine NoteDouble(int value) { notes.push_back(std::to_string(co_await Double(value))); }

    Routine StopItself(std::shared_ptr<int> token) {
        // This wait lets StartRoutine return and the test assign the handle before the next line
        // uses it.
        co_await NextFrame();
        handle.Stop();
        notes.push_back("still holds " + std::to_string(*token));
        co_await NextFrame();
        notes.emplace_back("went on");
    }

    /// Ends its own routine, and everything under it, in one of several ways before waiting again.
    Routine EndItsOwner(Host& owner, int how, std::shared_ptr<int> token) {
        co_await NextFrame();
        switch (how) {
            case 0: owner.StopAllRoutines(); break;
            case 1: owner.GetSceneObject().SetActive(false); break;
            case 2: DestroyImmediate(&owner); break;
            default: DestroyImmediate(owner.GetSceneObject()); break;
        }
        // Reading the token here shows that the frame outlives its owner until the next wait.
        // After ways 2 and 3 the owner is gone, so nothing past the switch may touch it.
        notes.push_back("ended " + std::to_string(*token));
        co_await NextFrame();
        notes.emplace_back("went on");
    }

    Routine Await(std::shared_ptr<AsyncOperation> operation) {
        // The frame keeps its own shared pointer, so the operation outlives a completion handler
        // that resets the test's pointer.
        co_await *operation;
        notes.emplace_back("awaited");
    }

    /// Goes round once a frame until `done` is set, then leaves its loop and ends by itself.
    Routine RoundsUntilDone(std::shared_ptr<int> token) {
        while (!done) {
            // Counting comes before the wait, so the first round runs inside StartRoutine: two
            // frames later the token stands at 3.
            ++*token;
            co_await NextFrame();
        }
        notes.emplace_back("left its loop");
    }

    /// Ends by itself through a routine that it awaits, which ends by itself too.
    Routine AwaitRounds(std::shared_ptr<int> token) {
        co_await RoundsUntilDone(token);
        notes.emplace_back("after the inner");
    }

    Routine Follow() {
        co_await handle;
        notes.emplace_back("followed");
    }

    Host& host = Add<Host>();
    bool done = false;
    // Assigned only when StartRoutine returns, so a coroutine that is to find itself here must
    // wait once first.
    RoutineHandle handle;
    std::vector<std::string> notes;
};

TEST_F(Routines, EachWaitEndsInItsOwnFrame) {
    const struct {
        TimedWait wait;
        float timeScale;
        // How many steps the wait takes; 0 means that it is over within StartRoutine. A step lasts
        // 0.02 s, so one second takes 50 steps, or 25 at double time scale, and 0.03 s takes 2.
        // The cases with time scale 0 show waits that do not depend on scaled time.
        std::size_t frames;
    } cases[] = {{NextFrame(), 0, 1}, {Frames(0), 1, 0},   {Frames(3), 1, 3},      {Seconds(0), 1, 1},
                 {Seconds(1), 1, 50}, {Seconds(1), 2, 25}, {Seconds(0.03F), 1, 2}, {RealSeconds(1), 0, 50},
                 {FixedStep(), 1, 1}, {EndOfFrame(), 0, 1}};
    for (const auto& [wait, timeScale, frames] : cases) {
        notes.clear();
        Time::SetTimeScale(timeScale);
        host.StartRoutine(NoteAfter(wait, "over"));
        std::size_t waited = 0;
        // The notes are tested before each step, so a wait that ends at once counts 0. The limit
        // of 100 stops the loop if a wait never ends.
        for (; notes.empty() && waited < 100; ++waited) Step();
        EXPECT_EQ(waited, frames) << "wait " << static_cast<int>(wait.kind) << " of " << wait.amount;
    }
}

TEST_F(Routines, ResumeByPhaseThenInStartOrder) {
    // Started first yet noted last: the phase decides before the start order does, which only
    // ranks the two waits that end in the same phase.
    host.StartRoutine(NoteAfter(EndOfFrame(), "end"));
    host.StartRoutine(NoteAfter(Seconds(0), "first"));
    host.StartRoutine(NoteAfter(NextFrame(), "second"));
    host.StartRoutine(NoteAfter(FixedStep(), "fixed"));
    Step();
    EXPECT_THAT(notes, ElementsAre("fixed", "first", "second", "end"));
}

TEST_F(Routines, SurviveDisablingButNotDeactivation) {
    const auto token = std::make_shared<int>();
    handle = host.StartRoutine(Hold(token));
    host.SetEnabled(false);
    EXPECT_TRUE(handle.IsRunning());
    host.GetSceneObject().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(token.use_count(), 1);
    // An inactive object starts nothing, and the handle that comes back is empty.
    EXPECT_FALSE(host.StartRoutine(Hold(token)));
}

TEST_F(Routines, AnAwaitedRoutineGivesItsValueOrItsFailure) {
    // The failing routine starts first, to show that its exception does not keep the next one from
    // finishing in the same step.
    host.StartRoutine(NoteDouble(-1));
    host.StartRoutine(NoteDouble(21));
    Step();
    EXPECT_THAT(notes, ElementsAre("42"));
    EXPECT_EQ(TakeLogged("negative"), 1);
}

TEST_F(Routines, OneThatStopsItselfEndsAtItsNextWait) {
    handle = host.StartRoutine(StopItself(std::make_shared<int>(7)));
    // Follow reads the handle as it starts, so it must come after the assignment above. A stopped
    // routine releases its awaiter just as a finished one does.
    host.StartRoutine(Follow());
    StepFrames(3);
    EXPECT_THAT(notes, ElementsAre("still holds 7", "followed"));
}

// A routine that leaves its loop ends at once and frees its frame, and what the frame held, even while its handle is
// kept; stopping it through that handle afterwards does nothing more. Awaited in place, the inner one goes the same
// way.
TEST_F(Routines, OneThatEndsByItselfLetsGoOfItsFrameWhileItsHandleIsKept) {
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "awaited in place" : "alone");
        notes.clear();
        done = false;
        const auto token = std::make_shared<int>(0);
        handle = host.StartRoutine(nested ? AwaitRounds(token) : RoundsUntilDone(token));
        StepFrames(2);
        EXPECT_EQ(*token, 3) << "its first round ran in the start";
        // Alone, the holders are the test and one frame; nested, the frame of AwaitRounds adds a
        // third.
        EXPECT_EQ(token.use_count(), nested ? 3 : 2) << "each frame holds its own copy";

        done = true;
        // The loop tests the flag on resuming, before it counts again, so the token stays at 3.
        Step();
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(token.use_count(), 1) << "the ended frame still holds its parameter";
        if (nested) {
            EXPECT_THAT(notes, ElementsAre("left its loop", "after the inner"));
        } else {
            EXPECT_THAT(notes, ElementsAre("left its loop"));
        }

        StepFrames(2);
        handle.Stop();
        EXPECT_FALSE(handle);
        EXPECT_EQ(*token, 3);
    }
}

TEST_F(Routines, AFailingOperationIsLoggedAndItsHandlersMayStopTheirAwaiters) {
    for (const bool fails : {false, true}) {
        notes.clear();
        auto operation = AsyncOperation::Run([fails] {
            if (fails) throw ArgumentError("no room");
        });
        handle = host.StartRoutine(Await(operation));
        const RoutineHandle other = host.StartRoutine(Await(operation));
        // The handler runs before the awaiters resume: it stops the first of them and drops the
        // test's pointer while the operation is still completing. Only the other routine then
        // notes "awaited", and it does so after a failure too, since the exception is logged and
        // not thrown into the awaiter.
        operation->OnCompleted([this, &operation] {
            handle.Stop();
            operation.reset();
        });
        StepFrames(2);
        EXPECT_THAT(notes, ElementsAre("awaited")) << fails;
        EXPECT_FALSE(other.IsRunning());
        EXPECT_EQ(TakeLogged("no room"), fails ? 1 : 0);
    }
}

TEST_F(Routines, OneMayStopAllOrDestroyItsOwnerFromInside) {
    for (int how = 0; how < 4; ++how) {
        // Ways 0 and 1 leave the component in being and can share the fixture's host; ways 2 and 3
        // destroy it, so each gets a new one.
        Host& owner = how < 2 ? host : Add<Host>();
        notes.clear();
        const auto token = std::make_shared<int>(how);
        handle = owner.StartRoutine(EndItsOwner(owner, how, token));
        StepFrames(3);
        EXPECT_THAT(notes, ElementsAre("ended " + std::to_string(how))) << how;
        EXPECT_FALSE(handle.IsRunning()) << how;
        EXPECT_EQ(token.use_count(), 1) << "the frame let go of what it held, way " << how;
        host.GetSceneObject().SetActive(true);
    }
}

}  // namespace
}  // namespace karvex
