#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "game/pvp/screens/arena_loading_popup.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

/// A trusted clock that the test moves.
struct SetClock : core::NaiveAppDateTime {
    DateTime now = core::DeviceUtcNow();

    SetClock() { core::TrustedClock::Set(this); }
    DateTime UtcNow() const override { return now; }
    bool Validated() const override { return true; }
};

class ArenaLoading : public GameTest {
protected:
    void SetUp() override {
        CreateApp({.offline = true});
        _clock.emplace();
        _popup = Game().Show("ui/UiRoot")->GetComponentInChildren<ui::PopupFactory>()->Get<ArenaLoadingPopup>();
        ASSERT_TRUE(_popup);
    }

    bool Says(const std::string& text) { return Game().ShowsText(text); }
    bool CloseShown() {
        const Ref<SceneObject> close = Game().Find("ArenaLoadingPopup(Clone)/Close");
        return close && close->ActiveInHierarchy();
    }
    bool Showing() const { return _popup->GetSceneObject().ActiveInHierarchy() && _popup->IsShowing(); }

    /// The player is still in a match that ends `seconds` from now.
    void CountDownTo(double seconds) {
        _popup->ShowLoading();
        _popup->UpdateEndOfMatchDateTime(_clock->now.AddSeconds(seconds));
        _popup->SetState(ArenaLoadingPopupState::AlreadyInMatch);
    }

    std::optional<SetClock> _clock;
    Ref<ArenaLoadingPopup> _popup;
};

TEST_F(ArenaLoading, EachStateShowsItsTextAndTheCancelAndTheWaitForTheOthersHideTheCloseButton) {
    const struct {
        ArenaLoadingPopupState state;
        std::string text;
        bool closeShown;
    } cases[] = {{ArenaLoadingPopupState::WaitingForMatch, "ArenaMMSearching", true},
                 {ArenaLoadingPopupState::Cancelling, "ArenaMMCancelling", false},
                 {ArenaLoadingPopupState::WaitingReady, "ArenaMMWaitingReady", false}};
    for (const auto& test : cases) {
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

TEST_F(ArenaLoading, AMatchStillRunningIsCountedDownEachSecondAndItsEndClosesThePopupAsCancelled) {
    CountDownTo(75);
    Game().Frames(2);
    const std::string waiting = localization::Localization::Get("ArenaMMAlreadyInMatch");
    const auto left = [&](int seconds) {
        return waiting + ": " + ui::WidgetUtils::FormatTimeSpanShorter(TimeSpan::FromSeconds(seconds));
    };
    EXPECT_TRUE(Says(left(75)));
    _clock->now = _clock->now.AddSeconds(1);
    Game().Seconds(1.05);
    EXPECT_TRUE(Says(left(74)));

    // A state set meanwhile is written over by the next second, and then the end does not close the popup.
    _popup->SetState(ArenaLoadingPopupState::WaitingForMatch);
    _clock->now = _clock->now.AddSeconds(1);
    Game().Seconds(1.05);
    EXPECT_TRUE(Says(left(73)));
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

TEST_F(ArenaLoading, TheCloseButtonDuringTheCountdownTellsItsListenersAndClosesThePopup) {
    int whileWaiting = 0;
    int cancels = 0;
    _popup->OnClosePressedWhileWaiting.Subscribe([&] { ++whileWaiting; });
    _popup->OnCancelPressed.Subscribe([&] { ++cancels; });
    CountDownTo(60);
    Game().Frames(2);
    Game().Tap("ArenaLoadingPopup(Clone)/Close");
    Game().Frames(3);
    EXPECT_EQ(whileWaiting, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(Showing());
    _popup->OnClosePressedWhileWaiting.Clear();
    _popup->OnCancelPressed.Clear();
}

}  // namespace
}  // namespace karvex::pvp
