#include <string>

#include "backend/backend.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/services/service_provider.h"
#include "game/liveevents/seasonal/mode_screens.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/subscriptions/subscription_interactors.h"
#include "halloween_match_test.h"

namespace karvex::liveevents {
namespace {

using menus::MenusScreen;

/// A veteran in the menus once the live events are known and the Halloween night has begun.
class ModeScreens : public halloween::HalloweenMatchTest {
protected:
    void BootToEventsBegun() {
        BootVeteranToLiveEvents();
        Game().Seconds(61);
    }

    void OpenHalloweenMenu(const std::string& eventId) {
        const auto menu = Shell().ViewPresenter().GetScreenViewController(MenusScreen::HalloweenLiveEventMenu);
        menu->SetArgs({{"eventId", eventId}});
        Shell().ViewPresenter().PresentScreenViewController(menu);
        Settle();
    }

    static MenusScreen Current() { return Shell().ViewPresenter().GetCurrentScreenViewController()->Type(); }
    static std::size_t SubscriptionListeners() {
        return App::MultiplayerSubscriptionInteractor().OnChanged.SubscriberCount();
    }
};

TEST_F(ModeScreens, WithoutAnEventTheModesMenuGoesBackAtOnce) {
    BootToEventsBegun();
    Open(MenusScreen::HalloweenLiveEventMenu);
    Settle();
    EXPECT_EQ(Current(), MenusScreen::Home);
}

/// The menu loads the mode's play data and the event, then opens the event's screen; however often it is opened, it
/// leaves no listener of the subscription behind.
TEST_F(ModeScreens, TheHalloweenMenuLoadsItsEventAndLeavesNoSubscriptionListenerBehind) {
    BootToEventsBegun();
    const std::size_t listeners = SubscriptionListeners();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        OpenHalloweenMenu("halloween-night");
        Game().Wait("Go", 30);
        EXPECT_EQ(Current(), MenusScreen::LiveEvent);
        EXPECT_TRUE(Game().ShowsText("Halloween night"));
        Open(MenusScreen::Home);
        EXPECT_EQ(SubscriptionListeners(), listeners);
    }
    EXPECT_FALSE(Game().Server().Requests("halloweenLiveEventHandler.fetchEventData").empty());
}

}  // namespace
}  // namespace karvex::liveevents
