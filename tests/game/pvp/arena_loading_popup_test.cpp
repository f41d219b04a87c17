/*
 * Runs the same checks on two kinds of arena search popup, which the tests drive through one
 * interface pointer. SetUp picks the kind from the test parameter and fills in the view, the
 * pointer and, for the newer kind, the controller. Two times matter here: the installed clock,
 * which stands still until a test moves it, decides how much of a countdown is left, while
 * Game().Seconds runs the game so that the popup writes its text again. A countdown check
 * therefore moves the clock, runs the game, and then reads the text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/loading_popup.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/pvp/screens/arena_loading_popup.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

/// A trusted clock that the test moves.
struct SetClock : core::NaiveAppDateTime {
    DateTime now = core::DeviceUtcNow();

    // Registers its own address as the trusted clock, so the object must stay where it was built.
    // The fixture therefore builds it in place with emplace instead of copying one in.
    SetClock() { core::TrustedClock::Set(this); }
    DateTime UtcNow() const override { return now; }
    bool Validated() const override { return true; }
};

/// The search's popup: the menus' one, or the newer loading popup that the server's popup revamp gives (true).
class ArenaLoading : public GameTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CreateApp({.offline = true});
        _clock.emplace();
        const Ref<ui::PopupFactory> popups = Game().Show("ui/UiRoot")->GetComponentInChildren<ui::PopupFactory>();
        if (GetParam()) {
            // Here the arena's behaviour sits in a controller component on a general view, so the
            // view serves the visibility checks and the controller gives the interface. In the
            // other branch one object is both, and _controller stays empty. A failed ASSERT in
            // SetUp keeps gtest from running the test body.
            const auto view =
                popups->Get<ui::LoadingPopupRevamped>(std::string(ArenaLoadingPopupController::TemplateName));
            ASSERT_TRUE(view);
            _controller = view->GetComponent<ArenaLoadingPopupController>();
            ASSERT_TRUE(_controller);
            _view = view;
            _popup = _controller.Get();
        } else {
            const Ref<ArenaLoadingPopup> view = popups->Get<ArenaLoadingPopup>();
            ASSERT_TRUE(view);
            _view = view;
            _popup = view.Get();
        }
    }

    bool Says(const std::string& text) { return Game().ShowsText(text); }
    // Built from the object's own name, so that one path serves both popups.
    std::string Close() const { return _view->GetSceneObject().Name() + "/Close"; }
    bool CloseShown() {
        const Ref<SceneObject> close = Game().Find(Close());
        return close && close->ActiveInHierarchy();
    }
    bool Showing() const { return _view->GetSceneObject().ActiveInHierarchy() && _view->IsShowing(); }

    /// The player is still in a match that ends `seconds` from now.
    void CountDownTo(double seconds) {
        // The end is set before the state, so that the countdown starts with its end known. It is
        // counted from the test's clock, not from the device's.
        _popup->ShowLoading();
        _popup->UpdateEndOfMatchDateTime(_clock->now.AddSeconds(seconds));
        _popup->SetState(ArenaLoadingPopupState::AlreadyInMatch);
    }

    std::optional<SetClock> _clock;
    Ref<ui::PopupView> _view;
    Ref<ArenaLoadingPopupController> _controller;
    IArenaLoadingPopup* _popup = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothPopups, ArenaLoading, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Revamped" : "Menus"; });

TEST_P(ArenaLoading, EachStateShowsItsTextAndTheCancelAndTheWaitForTheOthersHideTheCloseButton) {
    const struct {
        ArenaLoadingPopupState state;
        std::string text;
        bool closeShown;
    } cases[] = {{ArenaLoadingPopupState::WaitingForMatch, "ArenaMMSearching", true},
                 {ArenaLoadingPopupState::Cancelling, "ArenaMMCancelling", false},
                 {ArenaLoadingPopupState::WaitingReady, "ArenaMMWaitingReady", false}};
    for (const auto& test : cases) {
        // Each round starts over from the connecting text. After Cancelling has hidden the close
        // button, the next round also shows that ShowLoading brings it back.
        _popup->ShowLoading();
        Game().Frames(2);
        EXPECT_TRUE(Says(localization::Localization::Get("ArenaMMConnecting")));
        EXPECT_TRUE(CloseShown());
        _popup->SetState(test.state);
        Game().Frames(2);
        EXPECT_TRUE(Says(localization::Localization::Get(test.text))) << test.text;
        EXPECT_EQ(CloseShown(), test.closeShown) << test.text;
        EXPECT_EQ(ArenaLoadingPopup::StateToKeysDict().at(test.state), test.text);
    }
}

TEST_P(ArenaLoading, AMatchStillRunningIsCountedDownEachSecondAndItsEndClosesThePopupAsCancelled) {
    CountDownTo(75);
    Game().Frames(2);
    const std::string waiting = localization::Localization::Get("ArenaMMAlreadyInMatch");
    const auto left = [&](const std::string& time) { return waiting + ": " + time; };
    EXPECT_TRUE(Says(left("1m 15s")));
    _clock->now = _clock->now.AddSeconds(1);
    Game().Seconds(1.05);
    EXPECT_TRUE(Says(left("1m 14s")));

    // A state set meanwhile is written over by the next second, and then the end does not close the popup.
    _popup->SetState(ArenaLoadingPopupState::WaitingForMatch);
    _clock->now = _clock->now.AddSeconds(1);
    Game().Seconds(1.05);
    EXPECT_TRUE(Says(left("1m 13s")));
    // Two seconds were already gone, so the clock now stands at 75 - 2 - 80 = -7 seconds, well
    // past the end.
    _clock->now = _clock->now.AddSeconds(80);
    Game().Seconds(1.5);
    EXPECT_TRUE(Showing());

    // An end already past closes it at once, as cancelled.
    const std::size_t cancelled = analytics::LoggedEvents("PvpMatchMakingCanceled").size();
    CountDownTo(-5);
    Game().Seconds(1);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(analytics::LoggedEvents("PvpMatchMakingCanceled").size(), cancelled + 1);
}

TEST_P(ArenaLoading, TheCountdownWritesEveryPartOfTheTimeLeftAndRoundsItUpToTheSecond) {
    const std::string waiting = localization::Localization::Get("ArenaMMAlreadyInMatch");
    const struct {
        double seconds;
        std::string shown;
    } cases[] = {
        {10.2, "11s"},
        // Past an hour the minutes and the seconds are still written.
        {3725, "1h 2m 5s"},
        {90061, "1d 1h 1m 1s"},
    };
    for (const auto& [seconds, shown] : cases) {
        // A countdown already running takes the new end at its next second.
        CountDownTo(seconds);
        // Just over a second, enough for a countdown left by the row before to write again. The
        // clock stands still, so nothing is taken off: 10.2 seconds still read as 11, and 3725 =
        // 3600 + 2 * 60 + 5 as 1h 2m 5s.
        Game().Seconds(1.1);
        EXPECT_TRUE(Says(waiting + ": " + shown)) << seconds;
    }
}

TEST_P(ArenaLoading, TheCloseButtonDuringTheCountdownTellsItsListenersAndClosesThePopup) {
    int whileWaiting = 0;
    int cancels = 0;
    _popup->OnClosePressedWhileWaiting.Subscribe([&] { ++whileWaiting; });
    _popup->OnCancelPressed.Subscribe([&] { ++cancels; });
    CountDownTo(60);
    Game().Frames(2);
    Game().Tap(Close());
    Game().Seconds(0.3);
    EXPECT_EQ(whileWaiting, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(Showing());
    // The listeners hold references to this test's counters, so they have to go before the
    // counters do.
    _popup->OnClosePressedWhileWaiting.Clear();
    _popup->OnCancelPressed.Clear();
}

}  // namespace
}  // namespace karvex::pvp
