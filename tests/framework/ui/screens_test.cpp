/*
 * Checks how windows, popups and screen controllers come and go, mostly by asking for a change,
 * advancing frames and reading the resulting state. Sets of windows go through Manager(), which
 * swaps one set for the next, while popups go through the presenter's PopupStack, which orders
 * them and holds a queue. Screen controllers form a history under a root controller, and view
 * controllers can also be chained or put in a container. Step advances a little, so that a
 * transition can be observed halfway, and Settle lets transitions finish. Several tests end or
 * replace an object in mid-transition, and then check that nothing is left to block input or hold
 * up the queue.
 */
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/device/screen.h"
#include "engine/scene/registration.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_queries.h"
#include "framework/ui/popups/general_processing_view.h"
#include "framework/ui/popups/popup_closure_policy.h"
#include "framework/ui/popups/popup_view_stack.h"
#include "framework/ui/popups/ui_bg_fade_window_view.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/screens/view_container.h"
#include "framework/ui/screens/view_controller.h"
#include "support/framework/ui_fixture.h"

namespace karvex::ui {

/// A popup that a tap on the background may close, and one derived from it, which may not.
class TapAwayPopup : public PopupView {};
// Exists to show that the closure policy compares exact types: it inherits from a listed class and
// is still refused.
class TapAwayVariant : public TapAwayPopup {};
KARVEX_COMPONENT(TapAwayPopup);
KARVEX_COMPONENT(TapAwayVariant);
KARVEX_REGISTER(PopupClosureWithOutsideClickPolicy::AllowDismiss(typeid(TapAwayPopup)));

namespace {

// Registers three window templates and one popup template, so that a test can ask for them by
// name.
class Navigation : public UiTest {
protected:
    Navigation() {
        for (const char* name : {"A", "B", "C"}) AddResource(name, R"({ "base": "ui/ScreenFrame", "WindowView": {} })");
        AddResource("Note", R"({ "base": "ui/PopupFrame", "PopupView": {} })");
    }

    // Asking again for the same name gives the same window, which the tests rely on when they call
    // this once to show a window and again to check it.
    Ref<WindowView> Window(const std::string& name) { return Windows().Get<WindowView>(name); }
    // Makes a separate popup on each call, so a test can hold several of the same template.
    // CreateWindow is used directly here, so the popup has to be handed to the stack by hand;
    // popups from Popups().Get are followed by the stack without that call.
    Ref<PopupView> NewPopup() {
        const auto popup = Windows().CreateWindow<PopupView>(&Popups().GetTransform(), "Note");
        Presenter().PopupStack().OnPopupCreated(*popup);
        return popup;
    }
};

TEST_F(Navigation, NewWindowsWaitForTheLastDismissalAndIgnoredOnesStay) {
    // The tag takes C out of the swap: the next set names just B, and C still stays up while A
    // leaves.
    Window("C")->GetSceneObject().SetTag("WindowManagerIgnored");
    Manager().ShowWindows({Window("A"), Window("C")});
    Settle();
    Manager().ShowWindows({Window("B")});
    // A single step stops inside A's dismissal, the moment at which B must still be held back.
    Step();
    EXPECT_TRUE(Window("A")->IsTransitioning());
    EXPECT_FALSE(Window("B")->IsShowing());
    Settle();
    EXPECT_FALSE(Window("A")->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(Window("B")->IsShowing());
    EXPECT_TRUE(Window("C")->IsShowing());
}

TEST_F(Navigation, AWindowKeptByTheNextSetStaysUpAndOnlyTheLatestSetOfAFrameIsShown) {
    Manager().ShowWindows({Window("A"), Window("B")});
    Settle();
    // B is in both sets, so it must be showing after one step, while a newcomer such as C may
    // still be waiting for A to leave.
    Manager().ShowWindows({Window("B"), Window("C")});
    Step();
    EXPECT_TRUE(Window("B")->IsShowing());
    Settle();
    EXPECT_TRUE(Window("B")->IsShowing());
    EXPECT_TRUE(Window("C")->IsShowing());
    EXPECT_FALSE(Window("A")->GetSceneObject().ActiveSelf());

    // Two sets asked for in one frame: the first never comes up.
    Manager().ShowWindows({Window("A")});
    // Replaces the request for A before a frame has passed, so B is the window that leaves and C
    // is the one kept.
    Manager().ShowWindows({Window("C")});
    Settle();
    EXPECT_TRUE(Window("C")->IsShowing());
    for (const char* gone : {"A", "B"}) EXPECT_FALSE(Window(gone)->GetSceneObject().ActiveSelf()) << gone;
    EXPECT_EQ(Manager().ActiveWindows().size(), 1U);
}

TEST_F(Navigation, AWindowMarkedToShowAtOnceDoesNotWaitForTheDismissalsAndAWaitEndsOnceTheOtherIsUp) {
    AddResource("D", R"({ "base": "ui/ScreenFrame", "WindowView": {"_showImmediately": true} })");
    Manager().ShowWindows({Window("A")});
    Settle();
    Manager().ShowWindows({Window("C"), Window("D")});
    const RoutineHandle wait = Manager().WaitWindowShow(Window("C"));
    // No frame has passed since ShowWindows, so D came up within the call itself, while C waits
    // for A to leave.
    EXPECT_TRUE(Window("D")->IsShowing());
    EXPECT_FALSE(Window("C")->IsShowing());
    EXPECT_TRUE(Window("A")->IsTransitioning());
    Step();
    // The wait outlasts the first step, since C cannot come up before A is gone, and has ended
    // once C is up.
    EXPECT_TRUE(wait.IsRunning());
    Settle();
    EXPECT_FALSE(Window("A")->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(Window("C")->IsShowing());
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(Navigation, BackClosesOnlyTheTopPopupAndQueuedOnesFollowNewestFirst) {
    const std::vector popups{NewPopup(), NewPopup(), NewPopup(), NewPopup()};
    popups[0]->Show();
    popups[1]->Show();
    // Popup 2 is queued twice and keeps its first place. The queue is then 2, 3 and is served from
    // its newest end, so 3 comes before 2, and 2 does not return for a second showing.
    for (const int index : {2, 3, 2}) popups[index]->ShowAfterStackClear();
    Settle();
    // Depth grows by 100 for each popup in the stack, starting at 100 for the oldest.
    EXPECT_EQ(popups[0]->PanelDepth(), 100);
    EXPECT_EQ(popups[1]->PanelDepth(), 200);
    // The first press closes popup 1 and uncovers 0. The second closes 0, which empties the stack
    // and lets 3 out of the queue, and the third swaps 3 for 2. One popup is up after each press.
    for (const int expectedTop : {0, 3, 2}) {
        PressBack();
        Settle();
        EXPECT_EQ(Presenter().PopupStack().GetTopPopup(), popups[expectedTop]);
        EXPECT_EQ(Presenter().PopupStack().ActivePopupsNumber(), 1);
    }
    PressBack();
    Settle();
    EXPECT_FALSE(Presenter().PopupStack().IsShowingPopup());
}

TEST_F(Navigation, OnlyTheTopPopupMayBeForcedShutAndAFilterLooksBelowIt) {
    AddResource("TapAway", R"({ "base": "ui/PopupFrame", "TapAwayPopup": {} })");
    const auto below = NewPopup();
    below->Show();
    const auto top = Popups().Get<PopupView>("TapAway");
    top->Show();
    Settle();
    const PopupViewStack& stack = Presenter().PopupStack();
    EXPECT_EQ(stack.GetTopPopup(), top);
    // The types passed in are skipped, so the search goes past the top popup to the one below.
    EXPECT_EQ(stack.GetTopPopup({typeid(TapAwayPopup)}), below);
    // Being dismissible is not enough: the popup must also be the top one.
    EXPECT_FALSE(below->TryForceDismiss());

    // One that may not be dismissed stays through the back key, and the key does not reach the one below either.
    top->SetCanDismiss(false);
    EXPECT_FALSE(top->TryForceDismiss());
    PressBack();
    Settle();
    EXPECT_TRUE(top->IsShowing() && below->IsShowing());
    top->SetCanDismiss(true);
    EXPECT_TRUE(top->TryForceDismiss());
    Settle();
    EXPECT_FALSE(top->IsShowing());
    EXPECT_TRUE(below->IsShowingOnTop());
    EXPECT_EQ(below->PanelDepth(), 100);
}

/// The window says twice that it has gone when it leaves with its animation; those who record a dismissal hear it once.
TEST_F(Navigation, APopupDismissedEitherWayIsReportedOnce) {
    for (const bool instant : {false, true}) {
        const auto popup = NewPopup();
        int dismissed = 0;
        // The handler compares addresses, so a dismissal of some other popup would not be counted.
        const Subscription onDismissed =
            Presenter().PopupViewDismissed.Subscribe([&](PopupView& which) { dismissed += &which == popup.Get(); });
        popup->Show();
        Settle();
        popup->Dismiss(instant);
        Settle();
        EXPECT_EQ(dismissed, 1) << (instant ? "instant" : "animated");
        EXPECT_FALSE(Presenter().PopupStack().IsShowingPopup());
        // The handler refers to dismissed and popup, which end with this round, while the
        // presenter lives on into the next one. Left subscribed, it would touch dead variables at
        // the next dismissal.
        Presenter().PopupViewDismissed.Unsubscribe(onDismissed);
    }
}

TEST_F(Navigation, PopupShownAgainWhileClosingIsListedOnce) {
    const auto popup = Popups().Get<PopupView>("Note");
    popup->Show();
    Settle();
    popup->Dismiss();
    // Show comes in the same frame as Dismiss, so the popup is still listed while it is asked to
    // open again. It must not get a second entry.
    popup->Show();
    Settle();
    EXPECT_EQ(Presenter().PopupStack().ActivePopupsNumber(), 1);
    // The first popup is still in use, so asking for the same template has to give another
    // instance.
    EXPECT_NE(Popups().Get<PopupView>("Note"), popup);

    // No entry is left behind to hold the queue once it has gone.
    const auto waiting = NewPopup();
    // This one can come up only when the stack is empty, so a leftover entry for popup would keep
    // it waiting.
    waiting->ShowAfterStackClear();
    popup->Dismiss();
    Settle();
    EXPECT_TRUE(waiting->IsShowing());
    EXPECT_EQ(Presenter().PopupStack().ActivePopupsNumber(), 1);
}

TEST_F(Navigation, PopupThatEndsItselfInAnyOfItsEventsLeavesInputFree) {
    // Four events times two ways of ending give eight rounds, each with a new popup that is
    // destroyed or dismissed from inside its own notification.
    for (const auto event :
         {&WindowView::WillShow, &WindowView::Shown, &WindowView::WillDismiss, &WindowView::Dismissed}) {
        for (const bool destroys : {true, false}) {
            const auto popup = NewPopup();
            (popup.Get()->*event).Subscribe([destroys](WindowView& self) {
                destroys ? DestroyImmediate(self.GetSceneObject()) : self.Dismiss(true);
            });
            popup->Show();
            Settle();
            // The reference tests false once its object is destroyed. In the rounds where the
            // handler hangs on a dismissal event, the popup is still up here, and this call is
            // what sets the handler off.
            if (popup) popup->Dismiss();
            Settle();
            EXPECT_FALSE(Presenter().PopupStack().IsShowingPopup());
            // With the popup gone, a hit at this point would mean that something invisible still
            // catches touches.
            EXPECT_FALSE(HitTest({640, 360}));
        }
    }
}

TEST_F(Navigation, WindowThatEndsItselfWhileBeingSwappedLetsTheNextSetIn) {
    for (const auto event : {&WindowView::WillDismiss, &WindowView::Dismissed}) {
        for (const bool destroys : {true, false}) {
            // Windows are created afresh instead of being fetched by name, because each round may
            // destroy them and leaves a handler on the one that goes.
            const auto leaving = Windows().CreateWindow<WindowView>(&Windows().GetTransform(), "A");
            const auto coming = Windows().CreateWindow<WindowView>(&Windows().GetTransform(), "B");
            Manager().ShowWindows({leaving});
            Settle();
            (leaving.Get()->*event).Subscribe([destroys](WindowView& self) {
                // The second way is the opposite of leaving: the window asks to be shown again
                // while it is being swapped out.
                destroys ? DestroyImmediate(self.GetSceneObject()) : self.Show();
            });
            Manager().ShowWindows({coming});
            Step();
            // The same set is requested again one step into the swap, so the manager has to cope
            // with a repeat while the leaving window has already interfered.
            Manager().ShowWindows({coming});
            Settle();
            EXPECT_TRUE(coming->IsShowing());
            EXPECT_FALSE(coming->IsTransitioning());
            const Ref<SceneObject> touched = HitTest({640, 360});
            // An empty hit is fine, and so is one on the new window. A hit on anything else would
            // mean that the old window still takes input.
            EXPECT_TRUE(!touched || touched->GetTransform().IsChildOf(coming->GetTransform()));
            // Clears the manager's windows before they are destroyed, so the next round starts
            // with nothing on show. The leaving window may already be gone, hence the test on the
            // next line.
            Manager().InstantHideAllWindows();
            if (leaving) DestroyImmediate(leaving->GetSceneObject());
            DestroyImmediate(coming->GetSceneObject());
            Step();
        }
    }
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(Navigation, SceneCanEndDuringTransitionsWithPopupsQueued) {
    Manager().ShowWindows({Window("A")});
    Settle();
    Manager().ShowWindows({Window("B")});
    // When the scene is replaced, a window swap has been requested, one popup is opening and
    // another is queued behind it. No frame is stepped in between, so none of this has finished.
    NewPopup()->Show();
    NewPopup()->ShowAfterStackClear();
    AddScene("Empty", "{}");
    Scenes::Load("Empty");
    Settle();
    EXPECT_FALSE(HitTest({640, 360}));
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(Navigation, BackReturnsToTheScreenBeforeAndHomeStartsAnew) {
    constexpr MenusScreen Home{0}, Upgrades{2}, Arsenal{3};
    const auto present = [&](MenusScreen id) {
        Presenter().PresentScreenViewController(std::make_shared<ScreenViewController>(id));
    };
    for (const MenusScreen id : {Home, Arsenal, Upgrades}) present(id);
    Presenter().DismissCurrentScreenViewController();
    EXPECT_EQ(Presenter().GetCurrentScreenViewController()->Type(), Arsenal);
    // Home is already at the bottom of the history. Presenting it leaves no earlier screen, so
    // there is nothing to go back to.
    present(Home);
    Step();
    EXPECT_FALSE(Presenter().CanDismissCurrentScreen());
}

TEST_F(Navigation, StackKeepsTheFirstControllerOfAnIdAndOnlyABackStepPops) {
    // Counts pops, which separates a screen left by a back step from one dropped because an
    // earlier screen was presented again.
    struct Screen : ScreenViewController {
        using ScreenViewController::ScreenViewController;
        void OnPop() override { ++popped; }
        int popped = 0;
    };
    constexpr MenusScreen Home{0}, Upgrades{2}, Arsenal{3};
    std::vector<const ScreenViewController*> announced;
    Presenter().ScreenViewControllerPresented.Subscribe(
        [&](ScreenViewController& screen) { announced.push_back(&screen); });
    const auto present = [&](MenusScreen id) {
        const auto screen = std::make_shared<Screen>(id);
        Presenter().PresentScreenViewController(screen);
        return screen;
    };
    present(Home);
    const auto arsenal = present(Arsenal);
    const auto upgrades = present(Upgrades);
    announced.clear();

    // Upgrades is already current, so the request changes nothing and announces nothing, even
    // though it brings a new controller.
    present(Upgrades);
    EXPECT_TRUE(announced.empty());
    // Arsenal is already in the history, so the stack returns to it and announces the first
    // controller, not the one just made. Upgrades is dropped without OnPop, which leaves Home and
    // Arsenal.
    present(Arsenal);
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced[0], arsenal.get());
    EXPECT_EQ(upgrades->popped, 0);
    EXPECT_EQ(Presenter().GetAllScreenViewControllers().size(), 2);

    Presenter().DismissCurrentScreenViewController();
    // This is the original controller, so the later one with the same id never took its place.
    EXPECT_EQ(arsenal->popped, 1);
    EXPECT_FALSE(Presenter().CanDismissCurrentScreen());
    announced.clear();
    Presenter().DismissCurrentScreenViewController();  // the last one is shown again
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(Presenter().GetCurrentScreenViewController()->Type(), Home);
}

TEST_F(Navigation, ANewRootTakesThePlaceOfTheOldOneBeforeItsCompletionRuns) {
    Presenter().PresentScreenViewController(std::make_shared<ScreenViewController>(MenusScreen{0}));
    ASSERT_TRUE(Presenter().GetCurrentScreenViewController());
    const auto root = std::make_shared<RootViewController>(SceneObject::Create("Root", Presenter().GetTransform()));
    int completions = 0;
    // The completion runs inside the call, as the count right after it shows with no frame
    // stepped. The new root must already be in place by then, because the checks in the completion
    // read the current screen through the presenter.
    Presenter().PresentRootViewController(root, [&] {
        ++completions;
        EXPECT_FALSE(Presenter().GetCurrentScreenViewController()) << "the old root's screens are gone";
        EXPECT_TRUE(Presenter().GetAllScreenViewControllers().empty());
    });
    EXPECT_EQ(completions, 1);
    Presenter().PresentScreenViewController(std::make_shared<ScreenViewController>(MenusScreen{3}));
    EXPECT_EQ(root->GetCurrentScreenViewController()->Type(), MenusScreen{3}) << "screens go to the new root";
}

TEST_F(Navigation, PopupControllerGoesOnTopOfTheChainAndLeavesWhenItsPopupCloses) {
    const auto root = std::make_shared<ViewController>();
    const auto middle = std::make_shared<ViewController>();
    root->PresentViewController(middle);
    const Ref<PopupView> popup = NewPopup();
    const auto controller = std::make_shared<PopupViewControllerOf<PopupView>>(popup);
    EXPECT_EQ(&PopupViewController::GetTopmostViewControllerWithoutPresentee(*root), middle.get());
    // The controller is presented over root but lands on middle, since the chain is followed to
    // the controller that has nothing presented on it yet.
    controller->PresentOverViewController(*root);
    EXPECT_EQ(middle->PresentedViewController(), controller);
    EXPECT_EQ(controller->Popup(), popup);
    Settle();
    EXPECT_TRUE(popup->IsShowing());
    // The popup closing by itself takes the controller off the chain, and closes once.
    popup->Dismiss();
    Settle();
    EXPECT_FALSE(popup->IsShowing());
    // Nothing here dismisses the controller. It follows the popup's own dismissal, and afterwards
    // middle is the end of the chain again.
    EXPECT_EQ(middle->PresentedViewController(), nullptr);
    EXPECT_EQ(&PopupViewController::GetTopmostViewControllerWithoutPresentee(*root), middle.get());
    EXPECT_THROW(PopupViewControllerOf<TapAwayPopup>(popup).Popup(), InvalidCastError);
    // A window controller of the wrong class is refused as it is built.
    EXPECT_THROW(WindowViewControllerOf<TapAwayPopup>{popup}, InvalidCastError);
    EXPECT_EQ(WindowViewControllerOf<PopupView>(popup).View(), popup);
}

TEST_F(Navigation, MissingTemplateIsNamed) {
    try {
        Popups().Get<PopupView>("Nowhere");
        // Reached only if Get returns normally, so a lookup that fails without throwing is caught
        // as well.
        FAIL();
    } catch (const MissingReferenceError& error) {
        EXPECT_TRUE(std::string_view(error.what()).find("Nowhere") != std::string_view::npos);
    }
}

TEST_F(Navigation, ATapOnTheFadeClosesOnlyAListedPopupThatIsOldestAndOnTop) {
    AddResource("TapAway", R"({ "base": "ui/PopupFrame", "TapAwayPopup": {} })");
    AddResource("TapAwayVariant", R"({ "base": "ui/PopupFrame", "TapAwayVariant": {} })");
    UiControl& control = Spawn<UiControl>(R"({ "UiControl": {} })");
    // The control learns about popups from these two calls, so the presenter's events are passed
    // on to it by hand.
    Presenter().PopupViewPresented.Subscribe([&](PopupView& popup) { control.PopupViewPresented(popup); });
    Presenter().PopupViewDismissed.Subscribe([&](PopupView& popup) { control.PopupViewDismissed(popup); });
    const auto fade = Windows().Get<UiBgFadeWindowView>();
    fade->Show();
    // Clicks the button directly instead of tapping a position, so the click arrives even when a
    // popup covers the fade.
    const auto tapTheFade = [&] {
        Part<Button>("PopupFade").Click();
        Settle();
    };
    const auto listed = Popups().Get<PopupView>("TapAway");
    const auto dialog = Popups().Get<PopupView>("Note");
    const auto variant = Popups().Get<PopupView>("TapAwayVariant");

    // A dialog above the listed popup, then the listed popup above a dialog: either way both stay.
    listed->Show();
    dialog->Show();
    Settle();
    tapTheFade();
    EXPECT_TRUE(listed->IsShowing() && dialog->IsShowing());
    listed->Dismiss();
    Settle();
    listed->Show();
    Settle();
    tapTheFade();
    EXPECT_TRUE(listed->IsShowing() && dialog->IsShowing());

    // Alone it closes, and its own dim closes nothing; a subclass of the listed class is not listed.
    dialog->Dismiss();
    Settle();
    // A tap by position lands on the popup's own dim, not on the fade button.
    TapAt({20, 20});
    Settle();
    EXPECT_TRUE(listed->IsShowing());
    tapTheFade();
    EXPECT_FALSE(listed->IsShowing());
    variant->Show();
    Settle();
    tapTheFade();
    EXPECT_TRUE(variant->IsShowing());
}

TEST_F(Navigation, APopupIsACanvasPopupOnlyUnderACanvas) {
    EXPECT_TRUE(PopupClosureWithOutsideClickPolicy::IsCanvasPopup(*Popups().Get<PopupView>("Note")));
    // Spawned outside the popup manager, so unlike the one above it has no canvas over it.
    SceneObject& loose = Spawn(R"({ "base": "ui/PopupFrame", "PopupView": {} })");
    EXPECT_FALSE(PopupClosureWithOutsideClickPolicy::IsCanvasPopup(*loose.GetComponent<PopupView>()));
}

TEST_F(Navigation, ProcessingCoversPopupsAndOnlyItsLastTimerEnds) {
    NewPopup()->Show();
    const auto processing = Popups().Get<GeneralProcessingView>();
    std::string ended;
    processing->ShowProcessing("one", 1, [&] { ended += "1"; });
    // The second call replaces the first, timer and callback included. Were the first timer still
    // running, it would add "1" after a second and the text would not be "2".
    processing->ShowProcessing("two", 2, [&] { ended += "2"; });
    Settle();
    const auto isSpinning = [] {
        // A spinner that is missing counts as not spinning, just like one that is switched off.
        const Ref<SceneObject> spinner = SceneObject::Find("Spinner/Android");
        return spinner && spinner->ActiveInHierarchy();
    };
    EXPECT_TRUE(isSpinning());
    PressBack();
    // The back key has left the view up, and its depth of 400 keeps it above the popup, which as
    // the only one in the stack would be at 100.
    EXPECT_EQ(processing->PanelDepth(), 400);
    // The label shows its text in capitals, so the message "two" is looked for as "TWO".
    EXPECT_TRUE(ShowsText("TWO"));
    StepSeconds(2);
    EXPECT_EQ(ended, "2");
    EXPECT_FALSE(processing->IsShowing());

    // A message alone stops the spinner.
    processing->ShowMessage("three", 1);
    Settle();
    EXPECT_TRUE(ShowsText("THREE"));
    EXPECT_FALSE(isSpinning());
}

TEST_F(Navigation, WindowsKeepToTheSafeAreaOnWideAndSquareScreens) {
    Manager().ShowWindows({Window("A")});
    for (const int width : {960, 1680}) {
        Screen::SetSize(width, 720);
        // A single inset of 60 is set, yet the backdrop is expected to stand 60 in from both
        // sides: from 60 to 900 at a width of 960, and from 60 to 1620 at 1680.
        Screen::SetSafeInsets(60, 0, 20, 0);
        Settle();
        EXPECT_NEAR(RectOf("Backdrop").Left(), 60, 1);
        EXPECT_NEAR(RectOf("Backdrop").Right(), width - 60, 1);
        EXPECT_NEAR(RectOf("Backdrop").Bottom(), 20, 1);
    }
}

TEST_F(Navigation, ContainerShowsItsViewsWhileEnabledAndForgetsThemOnceDestroyed) {
    // Counts the calls that the container makes when it is switched on and off.
    struct Counted : ViewController {
        void OnPresent() override { ++presented; }
        void OnDismiss() override { ++dismissed; }
        int presented = 0;
        int dismissed = 0;
    };
    ShowWidgets(
        R"("Box": { "Rect": { "size": [300, 200] }, "ViewContainer": {} }, "Loose": { "Rect": { "size": 50 } })");
    auto& container = Part<ViewContainer>("Box");
    const auto controller = std::make_shared<Counted>();
    container.AddViewController(controller);
    container.AddView(Part<RectTransform>("Loose").GetSceneObject());
    const Ref<SceneObject> view = controller->GetSceneObject();
    EXPECT_EQ(view->GetTransform().Parent(), &container.GetTransform());
    // A widget placed in the container is held to its sides, and so fills it.
    Settle();
    // The widget was 50 in size and now matches the box of 300 by 200.
    EXPECT_EQ(RectOf("Box/Loose"), RectOf("Box"));

    for (int round = 1; round <= 2; ++round) {
        container.GetSceneObject().SetActive(false);
        EXPECT_FALSE(view->ActiveSelf());
        EXPECT_EQ(controller->dismissed, round);
        container.GetSceneObject().SetActive(true);
        EXPECT_TRUE(view->ActiveSelf());
        EXPECT_TRUE(SceneObject::Find("Loose")->ActiveSelf());
        // One presentation per round means that adding the controller to an active container did
        // not count as one; switching the container back on does.
        EXPECT_EQ(controller->presented, round);
    }
    container.DismissViews(true);
    Step();
    EXPECT_TRUE(container.PresentedViews().empty());
    EXPECT_TRUE(container.PresentedViewControllers().empty());
    // The test still holds the controller, but its view has been destroyed, so the reference reads
    // as empty.
    EXPECT_FALSE(view);
}

// A controller moved onto another view shows and hides that one, and the empty object it made for itself goes.
TEST_F(Navigation, AControllerMovedOntoAnotherViewDrivesThatOne) {
    ShowWidgets(R"("Other": { "Rect": {} })");
    ViewController controller;
    // A controller built without an object makes one for itself, and the reference is kept to see
    // that object go.
    const Ref<SceneObject> own = controller.GetSceneObject();
    ASSERT_TRUE(own);
    SceneObject& other = *SceneObject::Find("Other");
    controller.SetSceneObject(other);
    // The old object is gone once a step has passed.
    Step();
    EXPECT_FALSE(own);
    EXPECT_EQ(controller.GetSceneObject().Get(), &other);
    controller.DoHideView();
    EXPECT_FALSE(other.ActiveSelf());
    controller.DoShowView();
    EXPECT_TRUE(other.ActiveSelf());
}

}  // namespace

}  // namespace karvex::ui

namespace karvex::ui {
namespace {

TEST(ManagedControllers, AreDisposedInTheOrderAddedAndTheListIsLeftEmpty) {
    // Declared before the list, so it outlives the entries, whose destructors write to it.
    std::vector<int> disposed;
    struct Entry {
        std::vector<int>* log;
        int id;
        ~Entry() { log->push_back(id); }
    };
    ManagedViewControllers managed;
    // Each Entry is built as a temporary and copied into the shared one, so the temporary's
    // destructor logs its id too. The log holds 1, 2, 3 before anything is disposed, which is why
    // it is cleared next.
    for (int id : {1, 2, 3}) managed.Add(std::make_shared<Entry>(Entry{&disposed, id}));
    disposed.clear();  // the temporaries above
    // The list holds the last reference to each entry, so letting go of one runs its destructor
    // and logs its id at that moment.
    managed.DisposeAllAndClear();
    EXPECT_EQ(disposed, (std::vector<int>{1, 2, 3}));
    // A second call finds an empty list and must log nothing, so the size stays at 3.
    managed.DisposeAllAndClear();
    EXPECT_EQ(disposed.size(), 3u);
}

}  // namespace
}  // namespace karvex::ui
