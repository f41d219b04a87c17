#include "game/menus/screens/missions_screen_view_controller.h"

#include "game/analytics/analytics.h"
#include "game/campaign/map/map.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/map/region.h"

namespace karvex::menus {

using campaign::Map;
using campaign::Missions;

MissionsScreenViewController::MissionsScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::Missions, input), _map(AddWindow<Map>()), _missions(AddWindow<Missions>()) {
    // TODO(ads): the offer wall's pin.
    // TODO(offers): the pin of the new player's bundle.
    // TODO(pvp): a tap on the PvP pin, and its onboarding.
    // TODO(leaderboards): the invitation of a friend, which the missions window's invite button shares.
    AddTopBar();
}

void MissionsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    analytics::Analytics::ToolsAnalytics().LogEvent("OnPresentMissionsScreen");
    _map->RegionMapSelected.Subscribe(this, &MissionsScreenViewController::OnRegionMapSelected);
}

void MissionsScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    if (_map) _map->RegionMapSelected.Unsubscribe(this, &MissionsScreenViewController::OnRegionMapSelected);
}

void MissionsScreenViewController::OnRegionMapSelected(campaign::Region& region) {
    _missions->SetRegionPreviewPortrait(region.RegionPreviewPortrait());
}

}  // namespace karvex::menus
