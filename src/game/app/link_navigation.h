#pragma once

#include "base/signal.h"
#include "framework/platform/deeplink/deep_link_listener.h"

namespace karvex::app {

class App;

/// Where an opened link may take the player: the menus on a screen, once the tutorial has opened them.
/// The link listener outlives a restart, so the one object lasts as long as the engine, and relays the menus-loaded
/// event of whichever App is up.
class LinkNavigation : public platform::IMenusNavigation {
public:
    /// Hands the links to this App's menus. Call it before the link listener is created.
    static void Install(App& app);

    bool MenusBlockedByTutorial() const override;
    bool IsInMainOrMenus() const override;
    /// Also before the first scene is up: a link that launched the game waits for the menus.
    bool IsChangingScene() const override;
    void OpenPacksStore() override;
    Signal<>& MenusLoaded() override { return _menusLoaded; }

private:
    Signal<> _menusLoaded;
};

}  // namespace karvex::app
