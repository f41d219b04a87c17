#pragma once

#include <memory>
#include <optional>

#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app_state.h"
#include "game/menus/menus_screen.h"
#include "game/menus/screens/mini_card_view_setup.h"

namespace karvex::home {
class TopBarViewController;
}

namespace karvex::menus {

/// The base of a menu screen. Its constructor adds the windows, then perhaps the mini cards, then the top bar.
class MenuScreenViewController : public ui::ScreenViewController {
public:
    MenuScreenViewController(MenusScreen type, const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;

protected:
    /// Adds the scene's one window of that class. The menus' interface does not yet place and list its screens'
    /// windows as a mission's does, so each is the one made from its template when first asked for, not the window
    /// factory's preloaded one.
    template <class T>
    Ref<T> AddWindow() {
        const Ref<T> window = _input.WindowRepository()->Get<T>();
        AddWindowView(window);
        return window;
    }

    /// The full-screen background that the store's screens share, a plain window made from the template
    /// "ScreenBackgroundView". Our windows are drawn in the order of their objects, so it is kept behind every other.
    Ref<ui::WindowView> ScreenBackgroundWindow() const;

    /// Stacks the mini cards among the windows added so far.
    void AddMiniCards(MiniCardPosition position, bool keepShowingWhenFull);
    /// And gives its controller, for a screen that sets its buttons itself.
    std::shared_ptr<home::TopBarViewController> AddTopBar(app::GameMode gameMode = app::GameMode::Default);

    /// Between the windows' presenting and the mini cards' layout.
    virtual void OnPresentBeforeMiniCards() {}
    /// Between the mini cards' going and the windows' dismissing.
    virtual void OnDismissAfterMiniCards() {}

    std::shared_ptr<ui::ScreenViewController> Present(MenusScreen screen) const;
    const ui::ScreenViewControllerInput& Input() const { return _input; }

private:
    ui::ScreenViewControllerInput _input;
    /// Only a screen that calls `AddMiniCards` has them.
    std::optional<MiniCardViewSetup> _miniCards;
};

}  // namespace karvex::menus
