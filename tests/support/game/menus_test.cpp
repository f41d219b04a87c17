#include "support/game/menus_test.h"

#include "engine/scene/scene_object.h"
#include "game/campaign/model/region_data.h"
#include "game/home/home_screen.h"
#include "game/subscriptions/popup/daily_bonus.h"

namespace karvex::menus {

void SkipMenuTutorials() {
    profile::Profile& user = App::User();
    user.Regions()[0].RepetitionLevels()[0].SaveInfo().numberOfWins = 1;
    user.Regions()[0].SpecialLevels()[0].SaveInfo().isCompleted = true;
    user.ArsenalNotify = user.MultiKillNotify = user.SpecOpsNotify = user.DailyNotify = user.StarterPackNotify = true;
}

std::string MenusTest::Stack() {
    std::string names;
    for (const auto& screen : Shell().AllOpenScreens()) {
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
    if (!Game().RunUntil([&] { return popup && popup->IsShowing(); }, 10))
        throw drive::DriveError("the menus offered no reward of the day");
    Tap("MultiplayerSubscriptionDailyBonusPopup/Close");
    if (!Game().RunUntil([&] { return !popup->IsShowing(); }, 5))
        throw drive::DriveError("the reward of the day stayed on the screen");
}

void MenusTest::RestartHomeRow() {
    Game().Seconds(0.5);
    const bool still = Game().RunUntil(
        [] {
            const Ref<home::NewHomeScreenView> view = FindObjectOfType<home::NewHomeScreenView>();
            return view && !view->IsUnlocking();
        },
        30);
    if (!still) throw drive::DriveError("the home row is still showing a card's unlock");
    Game().Drag("Cards/Scroll", Vector2(3000, 0));
    Game().Seconds(1.5);
}

}  // namespace karvex::menus
