/*
 * Keeps one factory per screen id and runs it on request.
 */
#include "game/menus/shell/screen_table.h"

#include <utility>

namespace karvex::menus {

void ScreenTable::Add(MenusScreen screen, Factory factory) {
    _factories[screen] = std::move(factory);
}

std::shared_ptr<ui::ScreenViewController> ScreenTable::Create(MenusScreen screen,
                                                              const ui::ScreenViewControllerInput& input) const {
    // `at` throws if Home itself was never added, so Home must be registered.
    return _factories.at(Has(screen) ? screen : MenusScreen::Home)(input);
}

}  // namespace karvex::menus
