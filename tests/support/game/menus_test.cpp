/*
 * Plays the game's menus for tests, through the shell or by taps and keys, and lets the screens
 * settle after each move. Helpers that wait for a popup, an unlock or fetched data throw when it
 * does not come in time. The live events need an order: boot, mark the tutorials as seen, open the
 * home screen and wait for the fetch; `StartEventsSooner` relies on the state which the server
 * holds for the player after that.
 */
#include "support/game/menus_test.h"

#include "backend/backend.h"
#include "backend/world.h"
#include "base/json.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/region_data.h"
#include "game/home/home_screen.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/metagame/profile/player_holder.h"
#include "game/subscriptions/popup/daily_bonus.h"

namespace karvex::menus {

void SkipMenuTutorials() {
    // Changes the profile of the running app, so it can be called only once the app exists, and
    // again after a launch with a new data folder.
    profile::Profile& user = App::User();
    user.Regions()[0].RepetitionLevels()[0].SaveInfo().NumberOfWins = 1;
    user.Regions()[0].SpecialLevels()[0].SaveInfo().IsCompleted = true;
    user.SetArsenalNotify(true);
    user.SetMultiKillNotify(true);
    user.SetSpecOpsNotify(true);
    user.SetDailyNotify(true);
    user.SetStarterPackNotify(true);
}

std::string MenusTest::Stack() {
    std::string names;
    for (const auto& screen : Shell().AllOpenScreens()) {
        // Each further screen is put in front of the earlier ones: Home followed by PvpArena in
        // the shell's list reads "PvpArena Home".
        names = std::string(EnumName(screen->Type())) + (names.empty() ? "" : " ") + names;
    }
    return names;
}

void MenusTest::Open(MenusScreen screen) {
    Shell().ShowScreen(screen);
    Settle();
}

void MenusTest::Tap(std::string_view name) {
    Game().Tap(name);
    Settle();
}

void MenusTest::Back() {
    Game().PressKey(Key::Escape);
    Settle();
}

void MenusTest::CloseTheDailyReward() {
    const Ref<subscriptions::MultiplayerSubscriptionDailyBonusPopup> popup =
        Popup<subscriptions::MultiplayerSubscriptionDailyBonusPopup>();
    // The popup may be missing or merely hidden, so both are checked before it is tapped.
    if (!Game().RunUntil([&] { return popup && popup->IsShowing(); }, 10))
        throw drive::DriveError("the menus offered no reward of the day");
    Tap("MultiplayerSubscriptionDailyBonusPopup/Close");
    if (!Game().RunUntil([&] { return !popup->IsShowing(); }, 5))
        throw drive::DriveError("the reward of the day stayed on the screen");
}

void MenusTest::RestartHomeRow() {
    // An unlock that has not begun yet looks the same as one that is over, so some time passes
    // before the first check.
    Game().Seconds(0.5);
    const bool still = Game().RunUntil(
        [] {
            const Ref<home::NewHomeScreenView> view = FindObjectOfType<home::NewHomeScreenView>();
            return view && !view->IsUnlocking();
        },
        30);
    if (!still) throw drive::DriveError("the home row is still showing a card's unlock");
    // The drag goes far to the right, to bring the row back to its start however far it was
    // scrolled, and the scroll then gets time to come to rest.
    Game().Drag("Cards/Scroll", Vector2(3000, 0));
    Game().Seconds(1.5);
}

void MenusTest::GotoHomeWithLiveEvents() {
    GotoMenus(MenusScreen::Home);
    app::IDataFetcherWithError& events = App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher();
    if (!Game().RunUntil([&] { return events.IsDataFetched(); }, 10))
        throw drive::DriveError("the live events were not fetched");
}

void MenusTest::BootVeteranToLiveEvents() {
    Boot(Veteran);
    SkipMenuTutorials();
    GotoHomeWithLiveEvents();
}

void MenusTest::StartEventsSooner(std::int64_t seconds) {
    const std::string user = App::MetagamePlayerHolder().Player().userId;
    Game().Server().WithWorld([&](backend::World& world) {
        backend::Player& player = world.players.at(user);
        JsonValue state = player.features["liveEvents"];
        // There is nothing to shift until the first fetch has left an anchor, hence the need for
        // `GotoHomeWithLiveEvents` or the like beforehand.
        if (!state.Contains("anchor")) throw drive::DriveError("the player has not fetched the live events yet");
        // Moving the anchor back brings forward what is timed from it: 5000 less 600 seconds gives
        // 4400.
        state.Set("anchor", state["anchor"].AsInt64() - seconds);
        player.features["liveEvents"] = state;
    });
    app::IDataFetcherWithError& events = App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher();
    // The game still holds the answer from before the shift, so it has to ask again.
    events.Fetch();
    if (!Game().RunUntil([&] { return events.IsDataFetched(); }, 20))
        throw drive::DriveError("the live events were not fetched again");
}

}  // namespace karvex::menus
