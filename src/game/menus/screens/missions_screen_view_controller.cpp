/*
 * Joins the map, the missions panel and the optional promotional pins into one screen and passes
 * events between them. The constructor makes the windows and settles which pins the screen has,
 * while presenting and dismissing add and remove the same four signal handlers. A region picked on
 * the map reaches both the panel's portrait and the PvP onboarding, which may in turn take over a
 * tap on the PvP pin.
 */
#include "game/menus/screens/missions_screen_view_controller.h"

#include "base/strings.h"
#include "framework/localization/localization.h"
#include "game/ads/ads_service.h"
#include "game/ads/offer_wall_pin.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/map/map.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/map/region.h"
#include "game/leaderboards/invite/invite_friend.h"
#include "game/offers/bundle/new_player_bundle_views.h"
#include "game/profile/profile.h"
#include "game/pvp/analytics/pvp_analytics.h"
#include "game/pvp/hub/onboarding/map_onboarding.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/store/bundle/new_player_bundle_service.h"

namespace karvex::menus {

using campaign::Map;
using campaign::Missions;

MissionsScreenViewController::MissionsScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::Missions, input) {
    // The presenter is not kept apart: the base screen holds the input and presents through it (`Present`).
    // The map is added before the missions panel: our windows are drawn in the order in which they are first made,
    // and the map lies under the panel.
    _map = AddWindow<Map>();
    _missions = AddWindow<Missions>();
    // Settled once, at construction: with a minimum of 10, a player with 9 levels won gets no pin,
    // and winning the tenth does not add one to this controller.
    if (const ads::OfferWallConfig& offerWall = ads::OfferWallConfig::Get();
        offerWall.Enabled && offerWall.MapScreen && App::GetNumberOfLevelsWon() >= offerWall.MinLevelsWonForAds) {
        _offerWallPin =
            std::make_shared<ads::OfferWallPinViewController>(input.WindowRepository()->Get<ads::OfferWallPin>());
        AddWindowViewController(_offerWallPin);
    }
    if (store::NewPlayerBundleService::ShouldShowBanner()) {
        _newPlayerBundleLazyPin = input.WindowRepository()->GetLazy<offers::NewPlayerBundlePin>();
        AddWindowViewController(std::make_shared<offers::NewPlayerBundlePinViewController>(
            _newPlayerBundleLazyPin, offers::NewPlayerBundlePopupScreenViewController::Instance(),
            App::ServicesProvider().GetNewPlayerBundleService(), *input.ViewPresenter));
    }
    AddTopBar();
    // Takes its highlighter from the map window, so it has to come after `_map` is set. The region
    // and pin handlers use the result without a null test.
    _pvpPinOnboardingUseCase = pvp::MapOnboardingUseCaseFactory::Get(_map->PinOnboardingHighlighter().Get(), input,
                                                                     App::PvpManager().BundleDownloader());
}

// Defined here because the header only declares `IMapOnboardingUseCase`, and the `unique_ptr`
// needs the whole type to delete it.
MissionsScreenViewController::~MissionsScreenViewController() = default;

void MissionsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    analytics::Analytics::ToolsAnalytics().LogEvent("OnPresentMissionsScreen");
    _map->SelectedRegionPvpPinClick.Subscribe(this, &MissionsScreenViewController::OnPvpPinClicked);
    _map->RegionMapSelected.Subscribe(this, &MissionsScreenViewController::OnRegionMapSelected);
    _missions->WillStartMission.Subscribe(this, &MissionsScreenViewController::OnWillStartMission);
    _missions->WillShow.Subscribe(this, &MissionsScreenViewController::OnMissionsWillShow);
    _missions->Init([this] { OnInviteFriendPressed(); });
    // Both invitation texts are looked up at each presentation, so the invite button has them
    // ready and a change of language shows the next time the screen is presented.
    _localizedInviteFriend = ToUpper(localization::Localization::Get(leaderboards::InviteFriend::TitleLocalizationKey));
    _localizedInviteFriendMessageWithLink = leaderboards::InviteFriend::GetLocalizedMessageWithLink();
}

void MissionsScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    // Either window reference may be empty by the time the screen goes, so each is tested before
    // its handlers are taken out.
    if (_map) {
        _map->SelectedRegionPvpPinClick.Unsubscribe(this, &MissionsScreenViewController::OnPvpPinClicked);
        _map->RegionMapSelected.Unsubscribe(this, &MissionsScreenViewController::OnRegionMapSelected);
    }
    if (_missions) {
        _missions->WillStartMission.Unsubscribe(this, &MissionsScreenViewController::OnWillStartMission);
        _missions->WillShow.Unsubscribe(this, &MissionsScreenViewController::OnMissionsWillShow);
        _missions->OnDispose();
    }
}

void MissionsScreenViewController::OnInviteFriendPressed() {
    leaderboards::InviteFriend::Invite(_localizedInviteFriend, _localizedInviteFriendMessageWithLink);
}

void MissionsScreenViewController::OnMissionsWillShow() {
    // The controller exists only if the constructor made the pin, and its view is tested apart
    // because it may be missing even then.
    if (_offerWallPin && _offerWallPin->View()) _offerWallPin->View()->Show();
}

void MissionsScreenViewController::OnWillStartMission() {
    if (_offerWallPin && _offerWallPin->View()) _offerWallPin->View()->Dismiss(false);
    // Asking the lazy reference first leaves a pin that was not made alone. The controller is
    // reached through `Instance` because the screen keeps no pointer to it.
    if (_newPlayerBundleLazyPin.Initialized()) {
        if (offers::NewPlayerBundlePinViewController* pin = offers::NewPlayerBundlePinViewController::Instance())
            pin->DismissBanner();
    }
}

void MissionsScreenViewController::OnRegionMapSelected(campaign::Region& region) {
    _missions->SetRegionPreviewPortrait(region.RegionPreviewPortrait());
    _pvpPinOnboardingUseCase->RegionMapSelected(region);
}

void MissionsScreenViewController::OnPvpPinClicked() {
    // Logged before the choice below, so the taps that the onboarding takes over are counted as
    // well. While it overrides the click, the arena is not presented from here.
    analytics::PvpAnalytics::PvpMapPinClicked();
    if (_pvpPinOnboardingUseCase->PinClickOverride()) {
        _pvpPinOnboardingUseCase->PinClick();
        return;
    }
    Present(MenusScreen::PvpArena);
}

}  // namespace karvex::menus
