#pragma once

#include <memory>
#include <string>

#include "framework/ui/windows/lazy_view.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::ads {
class OfferWallPinViewController;
}
namespace karvex::campaign {
class Map;
class Missions;
class Region;
}  // namespace karvex::campaign
namespace karvex::offers {
class NewPlayerBundlePin;
class NewPlayerBundlePinViewController;
}  // namespace karvex::offers
namespace karvex::pvp {
class IMapOnboardingUseCase;
}

namespace karvex::menus {

/// The missions screen: the map, with the missions panel over it.
class MissionsScreenViewController final : public MenuScreenViewController {
public:
    explicit MissionsScreenViewController(const ui::ScreenViewControllerInput& input);
    ~MissionsScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    /// Shares the invitation prepared at the last presentation; the missions window's invite button calls it.
    void OnInviteFriendPressed();

private:
    void OnRegionMapSelected(campaign::Region& region);
    void OnPvpPinClicked();
    /// The offer wall's pin comes up with the missions panel.
    void OnMissionsWillShow();
    /// The offer wall's pin and the new-player bundle's banner go when a mission starts.
    void OnWillStartMission();

    Ref<campaign::Missions> _missions;
    Ref<campaign::Map> _map;
    std::unique_ptr<pvp::IMapOnboardingUseCase> _pvpPinOnboardingUseCase;
    /// Made only where the offer wall's configuration puts its pin on this screen.
    std::shared_ptr<ads::OfferWallPinViewController> _offerWallPin;
    /// Made only while the bundle's banner should show.
    /// Made only while the banner should show; the pin's controller is then among the screen's child controllers.
    ui::LazyViewReference<offers::NewPlayerBundlePin> _newPlayerBundleLazyPin;
    std::string _localizedInviteFriend;
    std::string _localizedInviteFriendMessageWithLink;
};

}  // namespace karvex::menus
