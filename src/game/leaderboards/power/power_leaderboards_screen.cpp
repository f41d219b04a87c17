/*
 * Runs the power leaderboards screen. The profile popup's controller is made once, with the
 * screen, while each presentation looks up the window and builds a new leaderboard controller over
 * it and the orchestrator of the current kind. A click on a player travels from that controller's
 * signal to the popup, until dismissal cuts the subscription.
 */
#include "game/leaderboards/power/power_leaderboards_screen.h"

#include "engine/scene/scene_object.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/leaderboards/scoped/scoped_leaderboards_screen_impl.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"

namespace karvex::leaderboards {

template class ScopedLeaderboardsViewController<power::PowerLeaderboardsTraits>;

}  // namespace karvex::leaderboards

namespace karvex::leaderboards::power {

PowerLeaderboardsScreenViewController::PowerLeaderboardsScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::PowerLeaderboards, input) {
    AddTopBar();
    _playerProfileViewController = std::make_unique<profilehub::PlayerProfileInfoPopupViewController>(
        *input.ViewPresenter, input.ViewPresenter->SceneObjectsReferences(),
        input.ViewPresenter->PopupFactory().GetLazy<profilehub::PlayerProfileInfoPopup>());
}

// Defaulted here, where the types that the unique_ptr members delete are complete.
PowerLeaderboardsScreenViewController::~PowerLeaderboardsScreenViewController() = default;

void PowerLeaderboardsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    const Ref<PowerLeaderboardsView> view = Input().WindowRepository()->Get<PowerLeaderboardsView>();
    // The window must hold a tabs view among its children, since the result is dereferenced at
    // once.
    PowerLeaderboardsTabsView& tabsView =
        *view->GetSceneObject().GetComponentInChildren<PowerLeaderboardsTabsView>(true);
    PowerLeaderboardsDataFetcherOrchestrator* orchestrator =
        App::ServicesProvider().GetPowerLeaderboardsService().GetPowerLeaderboardsDataFetcherOrchestrator(
            _leaderboardKind);
    AddWindowView(view);
    // Assigning destroys the controller left from an earlier presentation, if there was one.
    _powerLeaderboardsViewController =
        std::make_unique<PowerLeaderboardsViewController>(_logger, _leaderboardKind, *view, tabsView, orchestrator);
    // Subscribed before `Present`, so that no click raised from then on goes unheard.
    _powerLeaderboardsViewController->PlayerProfileClick.Subscribe(
        this, &PowerLeaderboardsScreenViewController::PresentPlayerProfilePopup);
    _powerLeaderboardsViewController->Present();
}

void PowerLeaderboardsScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    // Null when the screen is dismissed without having been presented. Afterwards the dismissed
    // controller stays in place until the next `OnPresent` replaces it.
    if (!_powerLeaderboardsViewController) return;
    _powerLeaderboardsViewController->PlayerProfileClick.UnsubscribeAll(this);
    _powerLeaderboardsViewController->Dismiss();
}

void PowerLeaderboardsScreenViewController::PresentPlayerProfilePopup(const std::string& publicId) {
    _playerProfileViewController->Show(publicId);
}

}  // namespace karvex::leaderboards::power
