#pragma once

#include <cstdint>
#include <string>

#include "game/menus/shell/menus_ui_control.h"
#include "support/game/game_test.h"

namespace karvex::menus {

/// Makes the player one to whom the missions screen has nothing left to introduce. It completes the first spec-ops
/// mission.
void SkipMenuTutorials();

/// A game that has been booted into its menus.
class MenusTest : public GameTest {
protected:
    static MenusUiControl& Shell() { return *MenusUiControl::Find(); }
    /// "Home Hub Upgrades".
    static std::string Stack();

    template <class T>
    static Ref<T> Popup() {
        return Shell().ViewPresenter().PopupFactory().GetPreloaded<T>();
    }

    // Each waits until the windows have come to rest.
    void Open(MenusScreen screen);
    void Tap(std::string_view name);
    void Back();
    void Settle() { Game().Seconds(0.8); }
    /// A multiplayer subscriber whose reward of the day waits is offered it by the menus as they are entered, over the
    /// screen they open on: closes it as a player who leaves it for later does. Fails unless it is offered.
    void CloseTheDailyReward();
    /// On the home screen: lets a card that has just unlocked scroll the row to itself and show its unlock, which
    /// holds the row still meanwhile, then brings the row back to its first card.
    void RestartHomeRow();
    /// Once the game has fetched the live events: moves the player's calendar on the stand-in that many seconds sooner
    /// and has the game fetch the events again, so that a test starts from an event already running, such as the night
    /// that begins a minute after the first look at the events, rather than playing the frames until it begins.
    void StartEventsSooner(std::int64_t seconds);
    /// Enters the menus' home and waits until the game has fetched the live events; ends the test if it does not.
    void GotoHomeWithLiveEvents();
    /// Boots a veteran to whom the menus have nothing left to introduce, to the home screen with the live events known.
    void BootVeteranToLiveEvents();
};

}  // namespace karvex::menus
