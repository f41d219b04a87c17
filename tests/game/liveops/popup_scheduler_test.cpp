/*
 * Runs the popup scheduler inside a game loop, with a fake view and fake resources, and checks
 * what it shows, in which order, and how it reports a refusal. A test marks ids as ready, asks for
 * popups, advances game time, and then reads the scheduler's two queues, the ids recorded from its
 * success and error signals, and the logged analytics events. Time has to be advanced because page
 * loads, the gap between popups and retries happen on later frames. The last tests leave the
 * fixture's scheduler idle and drive controllers directly, to pin down load retries and what a
 * dropped controller may still do.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/guard.h"
#include "base/log.h"
#include "engine/scene/time.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "game/liveops/popup_contracts.h"
#include "game/liveops/popup_controller.h"
#include "game/liveops/popup_data.h"
#include "game/liveops/popup_scheduler.h"
#include "popup_fakes.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::liveops {
namespace {

// One scheduler with the game's veto behind a flag that a test can flip while it runs. The signals
// are copied into plain vectors, so the whole history of shown popups and errors can be compared
// at once, in order.
class PopupScheduler : public GameTest {
protected:
    void SetUp() override {
        CreateApp();
        // The veto lambda reads the flag when it is called, so a change made after the scheduler
        // is built takes effect. The close delays are an explicit 0, since -1 would select the
        // view's defaults.
        scheduler = std::make_unique<Scheduler>(
            std::vector<std::string>{}, &view, resources, nullptr, nullptr, [this] { return allowed; }, logger, 0, 0);
        scheduler->OnPopupShowSuccess().Subscribe(&owner, [this](const std::string& id) { shown.push_back(id); });
        // An error is kept as id, colon and reason, so a request with an empty id is recorded as
        // ": null-popupid".
        scheduler->OnPopupShowError().Subscribe(
            &owner, [this](const std::string& id, const std::string& error) { errors.push_back(id + ": " + error); });
    }
    // The scheduler has to go first. It is declared before shown, errors and owner, so if left to
    // the destructor it would outlive the vectors its subscribers write to and the owner they are
    // subscribed under.
    void TearDown() override { scheduler.reset(); }

    // An empty string means that no popup is on show.
    std::string Visible() const { return scheduler->VisiblePopupId(); }

    /// Closes the popup on show and runs until the next one is on show, or for two seconds.
    std::string CloseAndWaitForNext() {
        // The id is read before the close, so the wait can tell a new popup from the old one that
        // may still be on show. When the two seconds run out, the empty or old id is returned and
        // the caller's comparison fails. A popup that follows itself is not recognised.
        const std::string closing = Visible();
        view.Close();
        Game().RunUntil([&] { return !Visible().empty() && Visible() != closing; }, 2);
        return Visible();
    }

    // Joins the popup id and the reason of a logged event, as in "b unknown-popup-id". The tests
    // run two frames before they read the log, so that the events of the last step are in it.
    static std::vector<std::string> Reasons(std::string_view event) {
        std::vector<std::string> reasons;
        for (const JsonValue& line : analytics::LoggedEvents(event))
            reasons.push_back(line["parameters"]["popup_id"].AsString() + " " +
                              line["parameters"]["reason"].AsString());
        return reasons;
    }

    PageView view;
    ReadyPopups resources;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    bool allowed = true;
    std::unique_ptr<Scheduler> scheduler;
    std::vector<std::string> shown;
    std::vector<std::string> errors;
    Tracked owner;
};

// The first popup goes straight to the view and leaves no queue events, so the two enqueued and
// two dequeued events belong to b and c.
TEST_F(PopupScheduler, PopupsRequestedWhileOneShowsWaitAndFollowInRequestOrder) {
    for (const char* id : {"a", "b", "c"}) resources.Ready(id);
    scheduler->ShowPopup("a");
    ASSERT_TRUE(Game().RunUntil([&] { return Visible() == "a"; }, 2));

    scheduler->ShowPopup("b", "home");
    scheduler->ShowPopup("c");
    Game().Seconds(0.5);
    EXPECT_EQ(scheduler->Waiting(), (std::deque<std::string>{"b", "c"}));
    EXPECT_TRUE(scheduler->HasPendingPopups());
    // This refusal is told by an analytics event alone: popup-already-visible is logged, yet the
    // errors vector is still empty at the end.
    scheduler->ShowPopup("a");
    EXPECT_EQ(scheduler->Waiting().size(), 2u) << "the popup on show is not queued again";

    // Each waits half a second after the one before has closed.
    view.Close();
    // 0.3 seconds fall inside the half-second gap, so nothing may show yet. The further second
    // allowed for b covers the remaining 0.2 and the page load.
    Game().Seconds(0.3);
    EXPECT_EQ(Visible(), "");
    EXPECT_TRUE(Game().RunUntil([&] { return Visible() == "b"; }, 1));
    EXPECT_EQ(CloseAndWaitForNext(), "c");
    view.Close();
    Game().Seconds(1);
    EXPECT_EQ(Visible(), "");
    EXPECT_FALSE(scheduler->HasPendingPopups());

    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(view.loaded, (std::vector<std::string>{"a", "b", "c"}));
    Game().Frames(2);
    const auto dequeued = analytics::LoggedEvents("popuptool:show-popups-dequeued");
    ASSERT_EQ(dequeued.size(), 2u);
    EXPECT_EQ(dequeued[0]["parameters"]["popup_id"].AsString(), "b");
    // b was queued before the 0.5 second run and left the queue after it, so its logged time must
    // exceed 0.4; the difference leaves room for frame steps.
    EXPECT_GT(std::stod(dequeued[0]["parameters"]["queue_time"].AsString()), 0.4);
    const auto enqueued = analytics::LoggedEvents("popuptool:show-popups-enqueued");
    ASSERT_EQ(enqueued.size(), 2u);
    EXPECT_EQ(enqueued[0]["parameters"]["impression"].AsString(), "home");
    // c was requested without an impression, and the event carries a fixed text in its place.
    EXPECT_EQ(enqueued[1]["parameters"]["impression"].AsString(), "null-impression");
    EXPECT_EQ(Reasons("popuptool:show-popups-failed"), std::vector<std::string>{"a popup-already-visible"});
    EXPECT_TRUE(errors.empty());
}

// Nothing is visible when b is asked for, so a check of the visible id alone would let b through.
// A popup that has a controller but has not reached the view must count as busy too, or both would
// compete for the view and a success could carry the wrong id.
TEST_F(PopupScheduler, ARequestWhileAnotherPopupIsOnItsWayToTheViewWaitsItsTurn) {
    for (const char* id : {"a", "b"}) resources.Ready(id);
    scheduler->ShowPopup("a");
    // The view neither loads nor shows yet: a's controller is about to load its page.
    scheduler->ShowPopup("b");
    EXPECT_EQ(scheduler->Waiting(), std::deque<std::string>{"b"});
    ASSERT_TRUE(Game().RunUntil([&] { return Visible() == "a"; }, 2));
    EXPECT_EQ(CloseAndWaitForNext(), "b");
    Game().Frames(2);
    std::vector<std::string> succeeded;
    for (const JsonValue& line : analytics::LoggedEvents("popuptool:show-popups-success"))
        succeeded.push_back(line["parameters"]["popup_id"].AsString());
    EXPECT_EQ(succeeded, (std::vector<std::string>{"a", "b"})) << "no success is told under another popup's name";
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b"}));
}

// The retries run with no frame in between, so the queue is empty before the first page loads. b
// and c have then left the queue without a free view, and must still come one after the other,
// with a success of their own.
TEST_F(PopupScheduler, WaitingPopupsTakenOutByRetriesInARowLoadOneAtATime) {
    for (const char* id : {"a", "b", "c"}) resources.Ready(id);
    allowed = false;
    // With the veto on, a request ends up in the queue although its popup is ready and the view is
    // free, which fills the queue without a popup on show.
    for (const char* id : {"a", "b", "c"}) scheduler->ShowPopup(id);
    ASSERT_EQ(scheduler->Waiting(), (std::deque<std::string>{"a", "b", "c"}));
    // The game lifts its veto and retries from several places at once, as it does when the menus come up: each
    // retry takes a popup out before any has reached the view.
    allowed = true;
    for (int retry = 0; retry < 3; ++retry) scheduler->RetryPopups();
    EXPECT_TRUE(scheduler->Waiting().empty());
    ASSERT_TRUE(Game().RunUntil([&] { return Visible() == "a"; }, 2));
    // The extra second is longer than the half-second gap between popups, so a load running beside
    // a would have been recorded in view.loaded by now.
    Game().Seconds(1);
    EXPECT_EQ(Visible(), "a");
    EXPECT_EQ(view.loaded, std::vector<std::string>{"a"}) << "b waits for the view rather than load beside a";
    EXPECT_EQ(CloseAndWaitForNext(), "b");
    EXPECT_EQ(CloseAndWaitForNext(), "c");
    Game().Frames(2);
    std::vector<std::string> succeeded;
    for (const JsonValue& line : analytics::LoggedEvents("popuptool:show-popups-success"))
        succeeded.push_back(line["parameters"]["popup_id"].AsString());
    EXPECT_EQ(succeeded, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c"}));
}

// The refusals happen while a holds the view. Subscribers and analytics get different words for
// some of them: an id that is not downloaded is invalid-popupid to a subscriber and
// unknown-popup-id in the event, and an empty id is logged as null-popup_id. Both lists follow the
// order of the requests.
TEST_F(PopupScheduler, RefusedRequestsAreReportedWithTheirReasons) {
    std::vector<std::string> engineLines;
    // The fragments are matched loosely, so that a message sent to the engine's log is caught
    // whatever its prefix.
    const LogListener listener([&](LogLevel, std::string_view line) {
        if (line.find("PopupScheduler") != std::string_view::npos || line.find("popupid") != std::string_view::npos ||
            line.find("PopupController") != std::string_view::npos ||
            line.find("waiting popups") != std::string_view::npos)
            engineLines.emplace_back(line);
    });
    resources.Ready("a");
    scheduler->ShowPopup("a");
    ASSERT_TRUE(Game().RunUntil([&] { return Visible() == "a"; }, 2));

    scheduler->ShowPopup("");
    scheduler->ShowPopup("unknown");
    scheduler->ShowPopup("b");  // not downloaded: refused, not queued
    // Now that b is ready, its next request is accepted and waits behind a, and the one after it
    // is refused as a duplicate.
    resources.Ready("b");
    scheduler->ShowPopup("b");
    scheduler->ShowPopup("b");
    // b already waits, so 99 more ids bring the queue to 1 + 99 = 100, which must equal
    // MaxWaiting. The next id is turned away and the queue keeps its size.
    for (int i = 0; i < 99; ++i) scheduler->EnqueueRequestToShowPopup("p" + std::to_string(i));
    EXPECT_EQ(scheduler->Waiting().size(), Scheduler::MaxWaiting);
    scheduler->EnqueueRequestToShowPopup("one-too-many");
    EXPECT_EQ(scheduler->Waiting().size(), Scheduler::MaxWaiting);

    EXPECT_EQ(errors, (std::vector<std::string>{": null-popupid", "unknown: invalid-popupid", "b: invalid-popupid",
                                                "b: popup-already-visible-and-duplicated-id-in-queue",
                                                "one-too-many: popup-already-visible-and-max-queue"}));
    Game().Frames(2);
    EXPECT_EQ(Reasons("popuptool:show-popups-failed"),
              (std::vector<std::string>{"null-popup_id null-popupid", "unknown unknown-popup-id", "b unknown-popup-id",
                                        "b popup-already-visible-and-duplicated-id-in-queue",
                                        "one-too-many popup-already-visible-and-max-queue"}));
    // One event for each of the five entries in errors: the callback's own event comes on top of
    // the one that gives the reason.
    EXPECT_EQ(analytics::LoggedEvents("popuptool:show-popups-failed-callback-invoked").size(), 5u);
    // Told through the tool's logger, and only there.
    EXPECT_TRUE(logger->Has("[PopupTool] Incorrect popupId: unknown, it should be requested in UpdatePopupList."));
    EXPECT_TRUE(
        logger->Has("[PopupTool] reached max number of waiting popups! Popup will not be displayed: one-too-many"));
    EXPECT_TRUE(logger->Has("[PopupTool] PopupController:Show - calling WebViewController"))
        << "the scheduler hands its logger to the popups' controllers";
    // The message is evaluated when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(engineLines.empty()) << engineLines.front();
}

// The first veto queues the popup, raises an error and disposes the view. The vetoed retry leaves
// the popup in the queue and raises nothing more, so errors and both event lists hold a single
// entry.
TEST_F(PopupScheduler, TheGamesVetoKeepsAPopupWaitingUntilARetryAfterItLifts) {
    resources.Ready("a");
    allowed = false;
    scheduler->ShowPopup("a", "rule");
    EXPECT_EQ(scheduler->Waiting(), std::deque<std::string>{"a"});
    EXPECT_EQ(errors, std::vector<std::string>{"a: disabled-popup-by-game"});
    EXPECT_EQ(view.disposed, 1) << "the view is let go while the game says no";
    scheduler->RetryPopups();
    Game().Seconds(1);
    EXPECT_EQ(Visible(), "") << "a retry is vetoed too, and only logged";
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(scheduler->Waiting(), std::deque<std::string>{"a"});

    allowed = true;
    scheduler->RetryPopups();
    EXPECT_TRUE(Game().RunUntil([&] { return Visible() == "a"; }, 2));
    Game().Frames(2);
    EXPECT_EQ(Reasons("popuptool:show-popups-disabled"), std::vector<std::string>{"a disabled-popup-by-game"});
    EXPECT_EQ(Reasons("popuptool:load-popup-failed"), std::vector<std::string>{"a disabled-popup-by-game"});
}

// Popups queued by tag have a queue of their own, which is served before the waiting one: b is
// asked for first, yet tagged is shown first. The repeated id and the empty one are ignored.
TEST_F(PopupScheduler, APopupQueuedByTagComesBeforeTheWaitingOnesOnceTheGameAllowsIt) {
    for (const char* id : {"a", "b", "tagged"}) resources.Ready(id);
    scheduler->ShowPopup("a");
    ASSERT_TRUE(Game().RunUntil([&] { return Visible() == "a"; }, 2));
    scheduler->ShowPopup("b");
    scheduler->EnqueuePopupWithTag("tagged");
    scheduler->EnqueuePopupWithTag("tagged");
    scheduler->EnqueuePopupWithTag("");
    EXPECT_EQ(scheduler->WithTag(), std::deque<std::string>{"tagged"});

    // The veto is set before the view closes, so the scheduler looks for a successor and is
    // refused. If it took the tagged id out before asking the game, it would have to put it back,
    // or the popup would be lost.
    allowed = false;
    view.Close();
    Game().Seconds(1);
    EXPECT_EQ(Visible(), "");
    EXPECT_EQ(scheduler->WithTag(), std::deque<std::string>{"tagged"}) << "it stays first while the game says no";

    allowed = true;
    scheduler->RetryPopups();
    ASSERT_TRUE(Game().RunUntil([&] { return Visible() == "tagged"; }, 2));
    EXPECT_EQ(scheduler->Waiting(), std::deque<std::string>{"b"});
    EXPECT_EQ(CloseAndWaitForNext(), "b");
    // Taking from an empty tag queue gives an empty id.
    EXPECT_EQ(scheduler->DequeuePopupWithTag(), "");
}

TEST_F(PopupScheduler, AWaitingPopupIsShownWhenItsDownloadEnds) {
    resources.Ready("a");
    scheduler->ShowPopup("a");
    ASSERT_TRUE(Game().RunUntil([&] { return Visible() == "a"; }, 2));
    // Queued directly, because ShowPopup refuses an id that is not downloaded.
    scheduler->EnqueueRequestToShowPopup("late");
    view.Close();
    Game().Seconds(1);
    EXPECT_EQ(Visible(), "") << "not downloaded yet: it goes back to wait";
    EXPECT_EQ(scheduler->Waiting(), std::deque<std::string>{"late"});
    Game().Frames(2);
    // One entry after a whole second shows that the scheduler tries once and then waits, rather
    // than trying again on later frames.
    EXPECT_EQ(Reasons("popuptool:show-popups-failed"), std::vector<std::string>{"late popup-not-initialized"});

    // No retry is asked for here: the end of the download makes the scheduler look at its queue
    // again.
    resources.Ready("late");
    EXPECT_TRUE(Game().RunUntil([&] { return Visible() == "late"; }, 2));
}

TEST_F(PopupScheduler, AHaltedControllerLetsTheNextPopupComeAndARequestedOneIsScheduledAgain) {
    for (const char* id : {"a", "b"}) resources.Ready(id);
    scheduler->ShowPopup("a");
    // The controller exists as soon as ShowPopup returns, before a frame has run.
    const auto a = resources.popups["a"]->Controller();
    ASSERT_TRUE(a);
    scheduler->EnqueueRequestToShowPopup("b");
    // Before its page is ready, the controller gives up: the waiting popup comes instead.
    a->OnProcessHalted()();
    ASSERT_TRUE(Game().RunUntil([&] { return Visible() == "b"; }, 2));
    // a did not reach the view, so it is missing here although it was requested first.
    EXPECT_EQ(shown, std::vector<std::string>{"b"});

    const auto b = resources.popups["b"]->Controller();
    ASSERT_TRUE(b);
    view.Close();
    Game().Seconds(1);
    EXPECT_EQ(Visible(), "");
    // The first parentheses fetch the signal and the second raise it. b has been shown and closed
    // by now, and its controller can still ask for another turn.
    b->OnRequestedToBeProcessed()();
    Game().Seconds(0.3);
    EXPECT_EQ(Visible(), "");
    EXPECT_TRUE(Game().RunUntil([&] { return Visible() == "b"; }, 2)) << "half a second later it loads again";
}

// The defaults follow the view's name. Both views are PageViews, and the one named
// WebViewController gets 1 and 15 where the other gets 0 and 0.
TEST_F(PopupScheduler, TheCloseDelaysDefaultToTheViewsOwn) {
    for (const char* id : {"a", "b"}) resources.Ready(id);
    PageView webView;
    webView.name = "WebViewController";
    const struct {
        IWebViewController* view;
        float delay, afterCta;
        float expectedDelay, expectedAfterCta;
    } cases[] = {{&view, -1, -1, 0, 0}, {&webView, -1, -1, 1, 15}, {&webView, 0, 3, 0, 3}};
    for (const auto& test : cases) {
        // The veto function and the logger are null here, and the popup still gets its controller,
        // from which the delays are read.
        Scheduler chosen({}, test.view, resources, nullptr, nullptr, nullptr, nullptr, test.delay, test.afterCta);
        chosen.ShowPopup("a");
        const auto controller = std::dynamic_pointer_cast<PopupController>(resources.popups["a"]->Controller());
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->DelayToClose(), test.expectedDelay) << test.view->Name();
        EXPECT_EQ(controller->DelayToCloseAfterCTA(), test.expectedAfterCta) << test.view->Name();
        // The popup holds on to its controller, so it is disposed and reset before the next round,
        // which must read the delays of its own scheduler.
        controller->Dispose();
        resources.popups["a"]->ResetController();
    }
    EXPECT_THROW(Scheduler({}, nullptr, resources, nullptr, nullptr, nullptr, nullptr, -1, -1), ArgumentError);
}

/// A view whose every page fails on the next frame, with the reasons it is given in turn.
class FailingView final : public Tracked, public TestViewEvents {
public:
    // The list must not be empty, because Load picks from it with at(), which throws when there is
    // no entry.
    explicit FailingView(std::vector<std::string> reasons) : _reasons(std::move(reasons)) {}

    void Load(const std::string&, const std::shared_ptr<IPopupData>&) override {
        // Recorded before the reason is picked, so the size is already the number of this load.
        // With three reasons the first load takes index min(1, 3) - 1 = 0 and the third takes 2; a
        // fourth would take 2 again, so the last reason repeats.
        loadedAt.push_back(Time::NowAsDouble());
        _loading = true;
        const std::string reason = _reasons.at(std::min(loadedAt.size(), _reasons.size()) - 1);
        core::MainThreadDispatcher::Dispatch(Guard(this, [this, reason] {
            // Cleared before the signal is raised, so that a handler finds the view free, and the
            // flag of a load it starts at once is not overwritten.
            _loading = false;
            OnPageFailedToLoad()(reason);
        }));
    }
    void Show() override {}
    void Hide() override {}
    bool IsVisible() const override { return false; }
    bool IsInitialized() const override { return false; }
    bool IsLoading() const override { return _loading; }
    bool InsertOfferAction(int) override { return true; }
    void Dispose() override {}
    bool EnableOffer(int, int) override { return true; }
    std::string Name() const override { return "FailingView"; }

    std::vector<double> loadedAt;

private:
    std::vector<std::string> _reasons;
    bool _loading = false;
};

// The error told is the last one: in the first case two reasons are swallowed and e3 is told. An
// empty last reason becomes page-failed-to-load, and null-webview-reference ends the loading at
// the first attempt.
TEST_F(PopupScheduler, AFailingPageIsLoadedTwiceMoreAfterOneAndTwoSecondsBeforeItsErrorIsTold) {
    const struct {
        std::vector<std::string> reasons;
        std::size_t loads;
        std::string error;
    } cases[] = {
        {{"missing-font-serif", "e2", "e3"}, 3, "e3"},
        {{"e1", "e2", ""}, 3, "page-failed-to-load"},
        {{"null-webview-reference"}, 1, "null-webview-reference"},
    };
    for (const auto& test : cases) {
        FailingView failing(test.reasons);
        resources.Ready("a");
        const auto controller = resources.popups["a"]->CreateController(failing, resources, true, nullptr, nullptr);
        std::vector<std::string> told;
        controller->OnError().Subscribe(&owner, [&](const std::string& error) { told.push_back(error); });
        controller->Load();
        // The loads come at about 0, 1 and 1 + 2 = 3 seconds, so five seconds cover them with two
        // to spare.
        Game().Seconds(5);
        ASSERT_EQ(failing.loadedAt.size(), test.loads) << test.reasons.front();
        EXPECT_EQ(told, std::vector<std::string>{test.error}) << test.reasons.front();
        if (test.loads == 3) {
            EXPECT_NEAR(failing.loadedAt[1] - failing.loadedAt[0], 1, 0.1);
            EXPECT_NEAR(failing.loadedAt[2] - failing.loadedAt[1], 2, 0.1);
        }
        // Lets go of the controller before this round's view, to which it is bound, goes out of
        // scope.
        controller->Dispose();
        resources.popups["a"]->ResetController();
    }
}

// The shared view is the tool's; a controller dropped before its delayed steps run must leave it, and its
// subscribers, alone.
TEST_F(PopupScheduler, AControllerDroppedBeforeItsDelayedStepsRunLeavesTheSharedViewAlone) {
    resources.Ready("a");
    {
        PageView shared;
        auto controller = resources.popups["a"]->CreateController(shared, resources, true, nullptr, nullptr);
        controller->Load();
        // Both holders have to let go: the popup keeps a reference beside the local one, and
        // either would keep the controller alive.
        resources.popups["a"]->ResetController();
        controller.reset();
        Game().Seconds(1);
        EXPECT_TRUE(shared.loaded.empty()) << "a dropped controller's page was loaded";
    }
    {
        FailingView failing({"e1", "e2", "e3"});
        auto controller = resources.popups["a"]->CreateController(failing, resources, true, nullptr, nullptr);
        controller->Load();
        // The first failure has arrived by now and its retry is due a second after it, so the
        // controller is dropped with a retry pending. The five seconds that follow cover both
        // retry delays.
        Game().Seconds(0.5);
        ASSERT_EQ(failing.loadedAt.size(), 1u);
        resources.popups["a"]->ResetController();
        controller.reset();
        Game().Seconds(5);
        EXPECT_EQ(failing.loadedAt.size(), 1u) << "a dropped controller retried its load";
    }
    {
        PageView shared;
        auto controller = resources.popups["a"]->CreateController(shared, resources, true, nullptr, nullptr);
        int hidden = 0;
        controller->OnHide().Subscribe(&owner, [&] { ++hidden; });
        // Hide starts a one-second wait before the close is raised. The controller is dropped
        // inside that wait, and the two seconds that follow run past the moment when OnHide would
        // have come.
        controller->SetDelayToClose(1);
        controller->Load();
        Game().Seconds(0.5);
        ASSERT_TRUE(controller->IsLoaded());
        controller->Show();
        controller->Hide(true);
        controller->Dispose();
        resources.popups["a"]->ResetController();
        controller.reset();
        Game().Seconds(2);
        EXPECT_EQ(hidden, 0) << "a dropped controller raised its close";
    }
}

}  // namespace
}  // namespace karvex::liveops
