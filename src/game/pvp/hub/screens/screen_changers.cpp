#include "game/pvp/hub/screens/screen_changers.h"

#include "framework/ui/screens/screen_view_presenter.h"
#include "game/menus/menus_screen.h"
#include "game/profilehub/nest/nest_screen.h"

namespace karvex::pvp {

// Each changer holds the menus' presenter weakly: a screen built outside the menus (as the tests build the hub's) has
// none, and the presenter goes with the menus; either way the change then does nothing.

MapScreenChanger::MapScreenChanger(const Ref<ui::ScreenViewPresenter>& presenter) : _presenter(presenter) {}

void MapScreenChanger::ShowMapScreen() {
    if (_presenter) _presenter->PresentScreenViewController(menus::MenusScreen::Missions);
}

void ArsenalScreenChanger::ShowScreen() {
    if (_presenter) _presenter->PresentScreenViewController(menus::MenusScreen::Arsenal);
}

void MaterialsScreenChanger::ShowScreen() {
    if (_presenter) _presenter->PresentScreenViewController(menus::MenusScreen::WeaponMaterials);
}

void PlayerInfoScreenChanger::ShowScreen() {
    if (!_presenter) return;
    const auto screen = _presenter->PresentScreenViewController(menus::MenusScreen::DezivesNest);
    if (auto* nest = dynamic_cast<profilehub::DezivesNestViewController*>(screen.get()))
        nest->SetOverlay(profilehub::DezivesNestOverlayViewTypes::Patent, true);
}

void RankingScreenChanger::ShowRankingScreen() {
    if (_presenter) _presenter->PresentScreenViewController(menus::MenusScreen::Ranking);
}

void SearchClanScreenChanger::ShowScreen() {
    if (_presenter) _presenter->PresentScreenViewController(menus::MenusScreen::ClanScreen);
}

}  // namespace karvex::pvp
