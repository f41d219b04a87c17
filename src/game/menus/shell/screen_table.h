#pragma once

#include <functional>
#include <map>
#include <memory>

#include "framework/ui/screens/screen_view_controller.h"
#include "game/menus/menus_screen.h"

namespace karvex::menus {

/// Knows how to make the controller of each screen. The game's own table is `app::Screens()`.
/// A table of factories stands where one switch over the ids would: the controllers belong to features that build on
/// the menus, so the menus cannot name them, and the game fills the table once with every id. A factory runs at each
/// creation, so a choice it makes (the hit list's battle pass, the pack store's mode) is made afresh each time.
class ScreenTable {
public:
    using Factory = std::function<std::shared_ptr<ui::ScreenViewController>(const ui::ScreenViewControllerInput&)>;

    void Add(MenusScreen screen, Factory factory);

    /// For a controller that is built from the input alone.
    template <class T>
    void Add(MenusScreen screen) {
        Add(screen, [](const ui::ScreenViewControllerInput& input) { return std::make_shared<T>(input); });
    }

    /// A button whose screen is not listed stays hidden.
    bool Has(MenusScreen screen) const { return _factories.contains(screen); }
    /// A new controller at each call; the home screen's for an id that is not listed.
    std::shared_ptr<ui::ScreenViewController> Create(MenusScreen screen,
                                                     const ui::ScreenViewControllerInput& input) const;

private:
    std::map<MenusScreen, Factory> _factories;
};

}  // namespace karvex::menus
