#include "game/menus/shell/menus_resolver.h"

#include <utility>

#include "game/menus/shell/menus_ui_control.h"

namespace karvex::menus {

KARVEX_COMPONENT(MenusResolver);

void MenusResolver::Describe(Fields& fields) {
    fields.Required("_menuControl", _menuControl);
    fields("_dependents", _dependents);
}

void MenusResolver::Setup(MenusScreen screen, std::any screenParameter) {
    _menuControl->StartupScreen = screen;
    _menuControl->StartupScreenParameter = std::move(screenParameter);
    // TODO(home): add the scene's online and then its offline start-up popups to App::StartupPopupQueue().
}

}  // namespace karvex::menus
