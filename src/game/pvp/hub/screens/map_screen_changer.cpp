/*
 * Turns a request to leave the hub into one call on the presenter given at construction.
 */
#include "game/pvp/hub/screens/map_screen_changer.h"

#include "framework/ui/screens/screen_view_presenter.h"
#include "game/menus/menus_screen.h"

namespace karvex::pvp {

MapScreenChanger::MapScreenChanger(const Ref<ui::ScreenViewPresenter>& presenter) : _presenter(presenter) {}

void MapScreenChanger::ShowMapScreen() {
    // With no presenter the call ends silently, so the caller cannot tell that no screen changed.
    if (_presenter) _presenter->PresentScreenViewController(menus::MenusScreen::Missions);
}

}  // namespace karvex::pvp
