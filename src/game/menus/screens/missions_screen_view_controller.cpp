#include "game/menus/screens/missions_screen_view_controller.h"

#include "base/strings.h"
#include "framework/localization/localization.h"
#include "game/analytics/analytics.h"
#include "game/campaign/map/map.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/map/region.h"
#include "game/leaderboards/invite/invite_friend.h"

namespace karvex::menus {

using campaign::Map;
using campaign::Missions;

MissionsScreenViewController::MissionsScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::Missions, input), _map(AddWindow<Map>()), _missions(AddWindow<Missions>()) {
    // TODO(ads): the offer wall's pin.
    // TODO(offers): the pin of the new player's bundle.
    // TODO(pvp): a tap on the PvP pin, and its onboarding.
    AddTopBar();
}

void MissionsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    analytics::Analytics::ToolsAnalytics().LogEvent("OnPresentMissionsScreen");
    _inviteTitle = ToUpper(localization::Localization::Get(leaderboards::InviteFriend::TitleLocalizationKey));
    _inviteMessage = leaderboards::InviteFriend::GetLocalizedMessageWithLink();
    // TODO(support): the missions window's invite button, shown while InviteFriend::CanInviteFriend holds, calls
    // OnInviteFriendPressed.
    _map->RegionMapSelected.Subscribe(this, &MissionsScreenViewController::OnRegionMapSelected);
}

void MissionsScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    if (_map) _map->RegionMapSelected.Unsubscribe(this, &MissionsScreenViewController::OnRegionMapSelected);
}

void MissionsScreenViewController::OnInviteFriendPressed() {
    leaderboards::InviteFriend::Invite(_inviteTitle, _inviteMessage);
}

void MissionsScreenViewController::OnRegionMapSelected(campaign::Region& region) {
    _missions->SetRegionPreviewPortrait(region.RegionPreviewPortrait());
}

}  // namespace karvex::menus
