/*
 * Runs the startup popup queue's routine against fakes and checks what it fetched, showed and
 * closed, and in what order. The fakes write into one journal and share one `open` counter:
 * showing a popup raises it, and a test sets it to 0 to close the popup, which the queue notices
 * in a later frame. An online popup is registered, fetched by a run and shown after the test fires
 * its Ready signal; an offline one is shown for as long as it has something pending. Time moves
 * when a test steps it, so waits are checked to fractions of a second.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/home/startup/startup_popup_queue.h"
#include "support/engine/engine_test.h"

namespace karvex::home {
namespace {

using StartupPopups = EngineTest;

// Routines are started on a component, and this one exists to carry them. Stopping its routines
// stands for the menus' scene going away.
struct Host : Component {};

/// Shared by the fakes: what happened, in order.
using Journal = std::vector<std::string>;

// What an online popup turns into when its turn comes. It journals under the same name, so a fetch
// and a show of one popup can be matched.
class ShownPopup : public IPopup {
public:
    ShownPopup(std::string name, Journal& journal, int& open)
        : _name(std::move(name)), _journal(journal), _open(open) {}
    void Show() override {
        _journal.push_back("show " + _name);
        ++_open;
    }
    // True while anything at all is open, as the counter is shared. That is enough because the
    // queue shows one popup at a time.
    bool IsShowing() const override { return _open > 0; }

private:
    std::string _name;
    Journal& _journal;
    int& _open;
};

// Fetching is merely noted and never leads to readiness; a test fires Ready itself, which lets it
// choose the order and the moment.
class OnlinePopup : public Tracked, public IOnlineStartupPopup {
public:
    OnlinePopup(std::string name, bool needsConnection, Journal& journal, int& open)
        : _name(std::move(name)), _needsConnection(needsConnection), _journal(journal), _open(open) {}

    bool NeedBeConnectedToFetch() const override { return _needsConnection; }
    Signal<IOnlineStartupPopup&>& Ready() override { return _ready; }
    void Fetch(bool isSessionStart) override {
        _journal.push_back("fetch " + _name + (isSessionStart ? " start" : ""));
    }
    // Makes a new popup at each call, so one registration can be shown again in a later run.
    std::unique_ptr<IPopup> CreatePopup() override { return std::make_unique<ShownPopup>(_name, _journal, _open); }

private:
    Signal<IOnlineStartupPopup&> _ready;
    std::string _name;
    bool _needsConnection;
    Journal& _journal;
    int& _open;
};

// `pending` is how many times it can still show. Each showing takes one off, so a popup made with
// 2 comes up twice before the queue moves on.
class OfflinePopup : public Tracked, public IOfflineStartupPopup {
public:
    OfflinePopup(std::string name, int pending, Journal& journal, int& open)
        : _name(std::move(name)), _pending(pending), _journal(journal), _open(open) {}

    bool HasPendingPopup(bool) override { return _pending > 0; }
    void ShowPendingPopup() override {
        --_pending;
        _journal.push_back("show " + _name);
        ++_open;
    }
    bool IsShowingPopup() const override { return _open > 0; }

private:
    std::string _name;
    int _pending;
    Journal& _journal;
    int& _open;
};

// Keeps the action instead of running it, so the connection comes up when the test calls what was
// held. The list belongs to the fixture, because the queue takes ownership of this object.
struct Connection : IMetagameStatus {
    explicit Connection(std::vector<std::function<void()>>& held) : held(held) {}
    void ExecuteOnConnect(std::function<void()> action) override { held.push_back(std::move(action)); }
    std::vector<std::function<void()>>& held;
};

struct WaitTime : IConfigurations {
    explicit WaitTime(float seconds) : seconds(seconds) {}
    float WaitTimeForOnlineStartupPopupsToBeReady() const override { return seconds; }
    float seconds;
};

/// The other popups that open by themselves: on the screen while `blocked`.
struct OtherPopups : IStartupPopupGate {
    OtherPopups(bool& blocked, Journal& journal) : blocked(blocked), journal(journal) {}
    bool MayShowPopup() const override { return !blocked; }
    void PopupClosed() override { journal.push_back("closed"); }
    // A reference, so a test can open or close the gate in the middle of a run.
    bool& blocked;
    Journal& journal;
};

class Queue {
public:
    explicit Queue(float waitSeconds = 3)
        : queue(std::make_unique<Connection>(onConnect), std::make_unique<WaitTime>(waitSeconds)) {}

    // Declared before the queue because the queue's Connection refers to it: members are built in
    // this order and destroyed in reverse, so the list outlives its user.
    std::vector<std::function<void()>> onConnect;
    StartupPopupQueue queue;
};

TEST_F(StartupPopups, OfflineOnesComeFirstThenOnlineOnesInTheOrderTheyBecameReady) {
    Host& host = Add<Host>();
    Journal journal;
    int open = 0;
    Queue fixture;
    OfflinePopup twice("twice", 2, journal, open);
    OfflinePopup once("once", 1, journal, open);
    OnlinePopup a("a", false, journal, open);
    OnlinePopup b("b", true, journal, open);
    fixture.queue.AddOfflineStartupPopup(&twice);
    // A null offline popup is passed over and leaves no trace in the journal.
    fixture.queue.AddOfflineStartupPopup(nullptr);
    fixture.queue.AddOfflineStartupPopup(&once);
    fixture.queue.AddOnlineStartupPopup(a);
    fixture.queue.AddOnlineStartupPopup(b);

    // Starting the routine runs it up to its first wait, so by the next line `a` has been fetched
    // and the first popup is up. Only `b` needs a connection, which is the one action held.
    const RoutineHandle run = host.StartRoutine(fixture.queue.ShowStartupPopups(true));
    ASSERT_EQ(fixture.onConnect.size(), 1U);
    fixture.onConnect.front()();
    // A second run while this one goes on does nothing.
    const RoutineHandle second = host.StartRoutine(fixture.queue.ShowStartupPopups(false));
    EXPECT_FALSE(second.IsRunning());
    // Three closings, for `twice`, `twice` again and `once`.
    for (int shown = 0; shown < 3; ++shown) {
        StepFrames(3);
        open = 0;
    }
    // Readiness decides the order, not registration: `b` fires first and shows first. `a` fires
    // twice and still shows once.
    b.Ready()(b);
    a.Ready()(a);
    a.Ready()(a);
    for (int shown = 0; shown < 2; ++shown) {
        StepFrames(3);
        open = 0;
    }
    // Longer than the fixture's wait of 3 seconds, so the run has ended by itself.
    StepSeconds(3.5F);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_FALSE(fixture.queue.IsShowingStartupPopups());
    // The connection comes up while the first offline popup shows.
    EXPECT_EQ(journal,
              (Journal{"fetch a start", "show twice", "fetch b start", "show twice", "show once", "show b", "show a"}));
}

TEST_F(StartupPopups, ACancelDuringAnOfflinePopupLetsItShowWhatItStillHasAndNoOtherOne) {
    Host& host = Add<Host>();
    Journal journal;
    int open = 0;
    Queue fixture;
    OfflinePopup twice("twice", 2, journal, open);
    OfflinePopup next("next", 1, journal, open);
    fixture.queue.AddOfflineStartupPopup(&twice);
    fixture.queue.AddOfflineStartupPopup(&next);
    const RoutineHandle run = host.StartRoutine(fixture.queue.ShowStartupPopups(false));
    StepFrames(2);
    // Cancelled with the first `twice` on the screen and one more pending. Closing the first
    // brings up the second, and closing that ends the run before `next` gets its turn.
    fixture.queue.Cancel();
    open = 0;
    StepFrames(3);
    open = 0;
    StepFrames(3);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(journal, (Journal{"show twice", "show twice"}));
}

TEST_F(StartupPopups, TheWaitForOnlineOnesEndsAtTheDeadlineOrOnCancel) {
    Host& host = Add<Host>();
    // Nothing is registered in these cases, and the run still waits out its time. A wait of zero
    // or less ends it straight away, and so does a cancel.
    const struct {
        float waitSeconds;
        bool cancel;
        float expectedSeconds;
    } cases[] = {{3, false, 3}, {0, false, 0}, {-1, false, 0}, {3, true, 0}};
    for (const auto& entry : cases) {
        Queue fixture(entry.waitSeconds);
        const RoutineHandle run = host.StartRoutine(fixture.queue.ShowStartupPopups(false));
        if (entry.cancel) fixture.queue.Cancel();
        // Looks on both sides of the deadline: for 3 seconds the run is still going at 2.8 and
        // over at 3.2. Where no wait is expected, it is over by 0.45.
        StepSeconds(entry.expectedSeconds > 0 ? entry.expectedSeconds - 0.2F : 0.05F);
        if (entry.expectedSeconds > 0) EXPECT_TRUE(run.IsRunning()) << entry.waitSeconds;
        StepSeconds(0.4F);
        EXPECT_FALSE(run.IsRunning()) << entry.waitSeconds << entry.cancel;
    }
}

TEST_F(StartupPopups, OneReadyDuringAnotherPastTheDeadlineStillShowsButALaterOneWaitsForNoRun) {
    Host& host = Add<Host>();
    Journal journal;
    int open = 0;
    Queue fixture(1);
    OnlinePopup first("first", false, journal, open);
    OnlinePopup during("during", false, journal, open);
    OnlinePopup late("late", false, journal, open);
    for (OnlinePopup* popup : {&first, &during, &late}) fixture.queue.AddOnlineStartupPopup(*popup);

    const RoutineHandle run = host.StartRoutine(fixture.queue.ShowStartupPopups(false));
    first.Ready()(first);
    // The first popup has been on the screen for 2 seconds, past the 1-second wait, when `during`
    // becomes ready. It is kept and shown after the first closes.
    StepSeconds(2);
    during.Ready()(during);
    open = 0;
    StepFrames(3);
    open = 0;
    StepFrames(3);
    EXPECT_FALSE(run.IsRunning());
    // No run is going, so this readiness is not remembered: the next run does not show `late`.
    late.Ready()(late);

    // The next run starts from a clean slate.
    fixture.queue.AddOnlineStartupPopup(late);
    const RoutineHandle next = host.StartRoutine(fixture.queue.ShowStartupPopups(false));
    StepSeconds(1.5F);
    EXPECT_FALSE(next.IsRunning());
    EXPECT_EQ(journal, (Journal{"fetch first", "fetch during", "fetch late", "show first", "show during", "fetch first",
                                "fetch during", "fetch late", "fetch late"}));
}

TEST_F(StartupPopups, OneWaitsWhileAnotherPopupIsOnTheScreenAndThatTimeLeavesTheDeadlineAsItWas) {
    Host& host = Add<Host>();
    Journal journal;
    int open = 0;
    bool blocked = true;
    Queue fixture(1);
    fixture.queue.SetGate(std::make_unique<OtherPopups>(blocked, journal));
    OnlinePopup gift("gift", false, journal, open);
    OnlinePopup pass("pass", false, journal, open);
    fixture.queue.AddOnlineStartupPopup(gift);
    fixture.queue.AddOnlineStartupPopup(pass);

    const RoutineHandle run = host.StartRoutine(fixture.queue.ShowStartupPopups(false));
    // A live-ops popup is up for twice the wait; the gift is ready under it and waits.
    StepSeconds(1);
    gift.Ready()(gift);
    StepSeconds(1);
    EXPECT_EQ(journal, (Journal{"fetch gift", "fetch pass"}));
    EXPECT_FALSE(fixture.queue.IsShowingPopup());

    // Once it has closed, the gift shows, alone, and the others are told when it has closed.
    blocked = false;
    StepFrames(2);
    EXPECT_EQ(journal.back(), "show gift");
    EXPECT_TRUE(fixture.queue.IsShowingPopup());
    open = 0;
    StepFrames(2);
    EXPECT_EQ(journal.back(), "closed");
    EXPECT_FALSE(fixture.queue.IsShowingPopup());

    // The time under the other popup did not count: one ready within the wait that was left still shows.
    StepSeconds(0.5F);
    // Had the two blocked seconds counted, the run would have been over before this point.
    EXPECT_TRUE(run.IsRunning());
    pass.Ready()(pass);
    StepFrames(2);
    open = 0;
    StepSeconds(1.5F);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(journal, (Journal{"fetch gift", "fetch pass", "show gift", "closed", "show pass", "closed"}));
}

TEST_F(StartupPopups, OneWaitingBehindAnotherPopupAsTheMenusAreLeftIsNotShownAndTheNextRunAsksForItAgain) {
    Host& host = Add<Host>();
    Journal journal;
    int open = 0;
    bool blocked = true;
    Queue fixture;
    fixture.queue.SetGate(std::make_unique<OtherPopups>(blocked, journal));
    OnlinePopup bonus("bonus", false, journal, open);
    fixture.queue.AddOnlineStartupPopup(bonus);
    const RoutineHandle run = host.StartRoutine(fixture.queue.ShowStartupPopups(false));
    bonus.Ready()(bonus);
    StepSeconds(1);
    // A cancel drops the registrations along with the popup that was waiting. That is why `bonus`
    // is registered again below and is then fetched once, not twice.
    fixture.queue.Cancel();
    StepFrames(2);
    EXPECT_FALSE(run.IsRunning());
    // The other popup closes as the menus go: the waiting one does not come up after them.
    blocked = false;
    StepFrames(2);
    EXPECT_EQ(journal, (Journal{"fetch bonus"}));
    EXPECT_FALSE(fixture.queue.IsShowingStartupPopups());

    fixture.queue.AddOnlineStartupPopup(bonus);
    const RoutineHandle next = host.StartRoutine(fixture.queue.ShowStartupPopups(false));
    bonus.Ready()(bonus);
    StepFrames(2);
    EXPECT_EQ(journal, (Journal{"fetch bonus", "fetch bonus", "show bonus"}));
}

TEST_F(StartupPopups, ARunStoppedWithItsPopupOnTheScreenLeavesTheNextRunFree) {
    Host& host = Add<Host>();
    Journal journal;
    int open = 0;
    Queue fixture;
    OnlinePopup gift("gift", false, journal, open);
    fixture.queue.AddOnlineStartupPopup(gift);
    RoutineHandle run = host.StartRoutine(fixture.queue.ShowStartupPopups(false));
    gift.Ready()(gift);
    StepFrames(2);
    // `open` is not reset in this test, so the old popup still reports itself as showing when the
    // next run starts. The queue has to let go of it when the routine is stopped, or the second
    // show would never come.
    ASSERT_TRUE(fixture.queue.IsShowingPopup());
    // The menus' scene goes, and the routine with it; the next menus' run starts.
    host.StopAllRoutines();
    EXPECT_FALSE(fixture.queue.IsShowingPopup());
    EXPECT_FALSE(fixture.queue.IsShowingStartupPopups());
    // The routine was stopped without a Cancel, so the first registration is still there and this
    // one adds to it.
    fixture.queue.AddOnlineStartupPopup(gift);
    run = host.StartRoutine(fixture.queue.ShowStartupPopups(false));
    gift.Ready()(gift);
    StepFrames(2);
    // Registered twice now, it is fetched twice, and shown once it is ready.
    EXPECT_EQ(journal, (Journal{"fetch gift", "show gift", "fetch gift", "fetch gift", "show gift"}));
}

}  // namespace
}  // namespace karvex::home
