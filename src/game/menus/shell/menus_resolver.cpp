#include "game/menus/shell/menus_resolver.h"

#include <utility>

#include "game/app/app.h"
#include "game/menus/shell/menus_ui_control.h"

namespace karvex::menus {

KARVEX_COMPONENT(MenusResolver);

void MenusResolver::Describe(Fields& fields) {
    fields.Required("_menuControl", _menuControl);
    fields("_dependents", _dependents);
    fields("_startupPopupLinker", _startupPopupLinker);
}

void MenusResolver::Setup(MenusScreen screen, std::any screenParameter) {
    _menuControl->StartupScreen = screen;
    _menuControl->StartupScreenParameter = std::move(screenParameter);
    _startupPopupLinker.AddTo(App::StartupPopupQueue());
}

}  // namespace karvex::menus
